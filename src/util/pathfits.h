#pragma once

#include <string_view>

namespace tandrel::util {

/// True when `path` fits the 79 characters that reach a file operation;
/// otherwise the refusal (a beep, the message naming the limit, ENTER) and
/// false, so that a path the program builds never turns into another file's.
bool pathfits(std::string_view path);

}  // namespace tandrel::util
