#pragma once
// Text functions on paths and numbers.

#include <cstdint>
#include <string>
#include <string_view>

namespace tandrel::util {

/// Cuts a path into its directory (with trailing backslash), name and extension (with dot).
void splitpath(std::string_view path, std::string& dir, std::string& name, std::string& ext);
/// The text before the last backslash, or the path unchanged when it has none.
std::string parentpath(std::string_view path);
/// The text with its characters in reverse order.
std::string reversestr(std::string_view text);
/// `dir` and `name` joined by one backslash: none is added after a directory
/// that ends in one (a drive's root, "A:\").
std::string join_dir(std::string_view dir, std::string_view name);
/// The decimal text of a number.
std::string numstr(std::int64_t number);

}  // namespace tandrel::util
