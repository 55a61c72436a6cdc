#pragma once
// Text helpers for host paths ('/'-separated) and for ASCII letter case.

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
/// ASCII letters in upper case, other bytes unchanged.
std::string asciiupper(std::string_view text);
/// Equal apart from ASCII letter case.
bool asciiequal(std::string_view a, std::string_view b);

}  // namespace tandrel::platform
