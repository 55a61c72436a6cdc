#include "pieces/piecebase.h"

#include "pieces/piececount.h"
#include "pieces/piecesuffix.h"

namespace tandrel::pieces {

std::string piecebase(std::string_view filename) {
    const std::size_t dot = filename.rfind('.');
    return std::string(dot == std::string_view::npos ? filename : filename.substr(0, dot));
}

int suffixnumber(std::string_view filename) {
    if (filename.size() < 4) {
        return 0;
    }
    const std::string_view tail = filename.substr(filename.size() - 4);
    for (int n = 1; n <= MaxPieces; ++n) {
        if (tail == piecesuffix(n)) {
            return n;
        }
    }
    return 0;
}

}  // namespace tandrel::pieces
