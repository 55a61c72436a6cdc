/*
 * Splits a file name into the base its pieces share and recognises the number in a piece suffix.
 */
#include "pieces/piecebase.h"

#include "pieces/piececount.h"
#include "pieces/piecesuffix.h"

namespace tandrel::pieces {

std::string piece_base(std::string_view filename) {
    // The dots a name begins with (".hidden") start no extension.
    const std::size_t first = filename.find_first_not_of('.');
    const std::size_t dot = filename.rfind('.');
    // For ".hidden" the last dot is at 0 and `first` is 1, so the name stays whole.
    if (first == std::string_view::npos || dot == std::string_view::npos || dot < first) {
        return std::string(filename);
    }
    return std::string(filename.substr(0, dot));
}

int suffix_number(std::string_view filename) {
    if (filename.size() < 4) {
        return 0;
    }
    const std::string_view tail = filename.substr(filename.size() - 4);
    // The suffix must match exactly what piecesuffix gives.
    for (int n = 1; n <= MaxPieces; ++n) {
        if (tail == piecesuffix(n)) {
            return n;
        }
    }
    return 0;
}

}  // namespace tandrel::pieces
