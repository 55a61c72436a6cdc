#pragma once
// The recovery pieces of a series as list shows them, beside its data pieces.

#include <string>

namespace tandrel::cli {

/// A row for each recovery piece of the series `base` in `dir` (number,
/// name, file size, data bytes, what it is), names padded to `name_width`;
/// and, when the manifest is sound, a line on what they can rebuild. Empty
/// when there are none.
std::string recovery_rows(const std::string& dir, const std::string& base, std::size_t name_width);

}  // namespace tandrel::cli
