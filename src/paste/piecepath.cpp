#include "paste/piecepath.h"

#include "pieces/piecesuffix.h"
#include "platform/dos/dos.h"
#include "util/pathtext.h"
#include "util/sourceparts.h"

namespace tandrel::paste {

using namespace tandrel::pieces;
using namespace tandrel::util;
using namespace tandrel::platform;

std::string piecepath(std::string_view place, int n) {
    // The suffix rule ends at the last piece number; a longer series only
    // needs a text to report.
    const std::string suffix = n <= MaxPieces ? piecesuffix(n) : ".p" + numstr(n);
    std::string path = std::string(place) + SourceName + suffix;
    return path.substr(0, PathLimit);
}

}  // namespace tandrel::paste
