#pragma once
// Text helpers for host paths ('/'-separated).

#include <string>
#include <string_view>

namespace tandrel::platform {

/// `dir` and `name` joined by one '/'.
std::string hostjoin(std::string_view dir, std::string_view name);
/// The directory that holds `path` ("/" for "/x" and for "/").
std::string hostparent(std::string_view path);
/// The last component of `path` ("" for "/").
std::string_view hostlastname(std::string_view path);
/// `path` made absolute (relative paths start at the working directory),
/// without ".", ".." or doubled slashes.
std::string hostabsolute(std::string_view path);
/// The working directory, "/" when it cannot be read.
std::string hostcwd();
/// True when `path` is `root` or lies below it (both absolute and clean).
bool hostbelow(std::string_view path, std::string_view root);
/// True when `path` exists and is a directory (links followed).
bool hostisdir(const std::string& path);

}  // namespace tandrel::platform
