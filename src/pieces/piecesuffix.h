#pragma once

#include <string>

namespace tandrel::pieces {

/// The most pieces one file is cut into: the last number with a piece name.
/// The messages that name the limit say 99.
inline constexpr int MaxPieces = 99;

/// ".pr1" .. ".pr9" for 1 to 9, ".p10" .. ".p99" for 10 to 99.
std::string piecesuffix(int n);

}  // namespace tandrel::pieces
