#pragma once

#include <cstdint>
#include <string_view>

namespace tandrel::util {

/// Returns when the drive of `destination` (its first letter; the current
/// drive for an empty path) has at least `needed` free bytes; otherwise says
/// so, waits for ENTER and ends the program with exit code 0.
void checkfreespace(std::string_view destination, std::int64_t needed);

}  // namespace tandrel::util
