#include "paste/piecepresent.h"

#include "pieces/piecesuffix.h"
#include "util/probes.h"

bool piecepresent(std::string_view path, int n) {
    return n <= MaxPieces && canread(path);
}
