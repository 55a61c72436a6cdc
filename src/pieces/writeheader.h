#pragma once

#include <string_view>

namespace tandrel::pieces {

/// Creates the file (replacing any of that name), writes PieceHeader as one
/// 15-byte record and closes it. Failures end the program with the run-time error report.
void writeheader(std::string_view path);

}  // namespace tandrel::pieces
