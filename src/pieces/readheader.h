#pragma once

#include <string_view>

namespace tandrel::pieces {

/// Opens the existing file for reading, reads its first 15 bytes
/// into PieceHeader and closes it. A shorter file ends the program (error 100).
void readheader(std::string_view path);

}  // namespace tandrel::pieces
