#pragma once
// The names of a series' pieces: the base they are named after and the
// numbered suffix each piece adds to it.

#include <string>
#include <string_view>

namespace tandrel::pieces {

/// The most pieces one file is cut into: the last number with a piece name.
/// The messages that name the limit say 99.
inline constexpr int MaxPieces = 99;

/// ".pr1" .. ".pr9" for 1 to 9, ".p10" .. ".p99" for 10 to 99.
std::string piecesuffix(int n);
/// The number of a piece suffix (".pr1" .. ".pr9", ".p10" .. ".p99") at the
/// end of `filename`, or 0 when it ends in none.
int suffix_number(std::string_view filename);
/// The name part of a file name that its pieces are named after: the name
/// without its last extension ("archive.tar.gz" gives "archive.tar", "REPORT"
/// stays "REPORT"), as the cut takes it from the source. The dots a name
/// begins with start no extension: ".hidden" stays ".hidden".
std::string piece_base(std::string_view filename);

}  // namespace tandrel::pieces
