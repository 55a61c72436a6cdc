/*
 * Converts between piece numbers and file name suffixes, and strips the last extension to get a
 * series' base name.
 */
#include "pieces/piecesuffix.h"

#include "util/pathtext.h"

namespace tandrel::pieces {

using namespace tandrel::util;

std::string piecesuffix(int n) {
    return (n < 10 ? ".pr" : ".p") + numstr(n);
}

int suffix_number(std::string_view filename) {
    if (filename.size() < 4) {
        return 0;
    }
    // Each suffix from 1 to 99 is exactly four characters long, so comparing the last four is
    // enough.
    const std::string_view tail = filename.substr(filename.size() - 4);
    for (int n = 1; n <= MaxPieces; ++n) {
        if (tail == piecesuffix(n)) {
            return n;
        }
    }
    return 0;
}

std::string piece_base(std::string_view filename) {
    // The dots a name begins with (".hidden") start no extension.
    const std::size_t first = filename.find_first_not_of('.');
    // For ".hidden" `first` is 1 and `dot` is 0, so the whole name stays; "a.b" has 0 and 1 and
    // gives "a".
    const std::size_t dot = filename.rfind('.');
    if (first == std::string_view::npos || dot == std::string_view::npos || dot < first) {
        return std::string(filename);
    }
    return std::string(filename.substr(0, dot));
}

}  // namespace tandrel::pieces
