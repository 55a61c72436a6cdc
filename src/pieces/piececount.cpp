#include "pieces/piececount.h"

namespace tandrel::pieces {

std::int64_t piececount(std::int64_t sourcesize, std::int64_t piecesize) {
    return sourcesize / piecesize + (sourcesize % piecesize > 0 ? 1 : 0);
}

std::int64_t sizeforcount(std::int64_t sourcesize, std::int64_t count) {
    return sourcesize / count + 1;
}

}  // namespace tandrel::pieces
