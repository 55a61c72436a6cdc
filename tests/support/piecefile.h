#pragma once
// Piece files as a test expects them: the 15-byte header, then the data.

#include <string>
#include <string_view>

namespace piecefile {

/// The 15 header bytes of a piece of version `version`, the last flag set
/// when `last`.
std::string header(bool last, std::string_view version = "3.0 ");

/// The bytes of a piece file: the header, then `data`.
std::string piece(std::string_view data, bool last, std::string_view version = "3.0 ");

/// The suffix of piece `n`: ".pr1" .. ".pr9", ".p10" .. ".p99".
std::string suffix(int n);

}  // namespace piecefile
