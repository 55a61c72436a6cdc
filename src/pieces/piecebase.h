#pragma once

#include <string>
#include <string_view>

namespace tandrel::pieces {

/// The name part of a file name that its pieces are named after: the name
/// without its last extension ("archive.tar.gz" gives "archive.tar", "REPORT"
/// stays "REPORT"), as the cut takes it from the source. The dots a name
/// begins with start no extension: ".hidden" stays ".hidden".
std::string piece_base(std::string_view filename);
/// The number of a piece suffix (".pr1" .. ".pr9", ".p10" .. ".p99") at the
/// end of `filename`, or 0 when it ends in none.
int suffix_number(std::string_view filename);

}  // namespace tandrel::pieces
