// Piece files written out by hand, independent of the program's own code.
#include "piecefile.h"

namespace piecefile {

std::string header(bool last, std::string_view version) {
    std::string bytes = "\x08TANDRELX\x04";
    bytes += std::string(version).substr(0, 4);
    bytes += last ? '\x01' : '\x00';
    return bytes;
}

std::string piece(std::string_view data, bool last, std::string_view version) {
    return header(last, version) + std::string(data);
}

std::string suffix(int n) {
    return (n < 10 ? ".pr" : ".p") + std::to_string(n);
}

}  // namespace piecefile
