/*
 * Tests the number before the path, so one past MaxPieces is refused without opening anything.
 */
#include "paste/piecepresent.h"

#include "pieces/piecesuffix.h"
#include "util/probes.h"

namespace tandrel::paste {

using namespace tandrel::pieces;
using namespace tandrel::util;

bool piecepresent(std::string_view path, int n) {
    return n <= MaxPieces && canread(path);
}

}  // namespace tandrel::paste
