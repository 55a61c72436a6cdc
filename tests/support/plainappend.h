#pragma once
// The plain text of output that is still arriving, made piece by piece.

#include <cstddef>
#include <string>
#include <string_view>

/// Appends the plain text of the finished part of `raw` to `plain` and gives
/// how many bytes of `raw` that took: an unfinished escape sequence or a CR
/// at the end is left for the next call, when more output has come.
/// `plaintext` of the whole is the same as this applied piece by piece.
std::size_t plainappend(std::string_view raw, std::string& plain);
