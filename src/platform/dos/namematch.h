#pragma once
// Matching DOS names: ASCII letter case, which DOS names ignore, and the
// wildcard patterns of directory searches.

#include <string>
#include <string_view>

namespace tandrel::platform {

/// ASCII letters in upper case, other bytes unchanged.
std::string ascii_upper(std::string_view text);
/// Equal apart from ASCII letter case.
bool ascii_equal(std::string_view a, std::string_view b);

/// True when the pattern has a wildcard ('*' or '?').
bool has_wildcard(std::string_view pattern);
/// Matches a DOS name against a pattern, ignoring letter case: '?' is any one
/// character, '*' any run of characters, and a pattern ending in ".*" also
/// takes a name without extension ("*.*" takes every name).
bool dos_match(std::string_view pattern, std::string_view name);

}  // namespace tandrel::platform
