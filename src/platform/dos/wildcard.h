#pragma once
// Wildcard patterns of directory searches.

#include <string_view>

namespace tandrel::platform {

/// True when the pattern has a wildcard ('*' or '?').
bool haswildcard(std::string_view pattern);
/// Matches a DOS name against a pattern, ignoring letter case: '?' is any one
/// character, '*' any run of characters, and a pattern ending in ".*" also
/// takes a name without extension ("*.*" takes every name).
bool dosmatch(std::string_view pattern, std::string_view name);

}  // namespace tandrel::platform
