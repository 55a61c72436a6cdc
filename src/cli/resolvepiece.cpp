/*
 * Works out which series a command line argument means, by its name first and then by which piece
 * files exist.
 */
#include "cli/resolvepiece.h"

#include "pieces/piecebase.h"
#include "pieces/piececount.h"
#include "pieces/piecesuffix.h"
#include "platform/files/files.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;
using namespace tandrel::platform;

namespace {

/// True when any piece of the series `base` is in `dir`.
bool anypiece(const std::string& dir, const std::string& base) {
    for (int n = 1; n <= MaxPieces; ++n) {
        FileInfo info;
        if (path_info(util::join_path(dir, base + piecesuffix(n)), info) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

SeriesName resolvepiece(std::string_view piece) {
    SeriesName series{util::directory_of(piece), util::last_component(piece)};
    const std::string name = series.base;
    if (suffixnumber(name) > 0) {
        // Taking the length from suffix 1 relies on suffixes being equally long: "film.pr3" has 8
        // characters, less 4 leaves "film".
        series.base = name.substr(0, name.size() - piecesuffix(1).size());
        return series;
    }
    const std::string stripped = piecebase(name);
    // Pieces under the full name win over the stripped one; when neither has any, the name stays
    // as given.
    if (!anypiece(series.dir, name) && stripped != name && anypiece(series.dir, stripped)) {
        series.base = stripped;
    }
    return series;
}

}  // namespace tandrel::cli
