#pragma once

#include <cstdint>
#include <string_view>

namespace tandrel::paste {

/// Returns when the drive of `destination` (a path that begins with its drive
/// letter) can hold a file of `bigsize` bytes; otherwise says so, naming the
/// largest file it holds, waits for ENTER and ends the program with exit code 0.
void checklargestfile(std::string_view destination, std::int64_t bigsize);

}  // namespace tandrel::paste
