#pragma once
// Absolute host paths as the platform keeps them: '/' between names, no
// ".", ".." or doubled slashes; a relative path is made absolute from the
// working directory first. (What a user types to the command line is kept as
// typed by util/typedpath.h.)

#include <string>
#include <string_view>

namespace tandrel::platform {

/// `dir` and `name` joined by one '/'.
std::string host_join(std::string_view dir, std::string_view name);
/// The directory that holds `path` ("/" for "/x" and for "/").
std::string host_parent(std::string_view path);
/// The last component of `path` ("" for "/").
std::string_view host_last_name(std::string_view path);
/// `path` made absolute (relative paths start at the working directory),
/// without ".", ".." or doubled slashes.
std::string host_absolute(std::string_view path);
/// The working directory, "/" when it cannot be read.
std::string host_cwd();
/// True when `path` is `root` or lies below it (both absolute and clean).
bool host_below(std::string_view path, std::string_view root);
/// True when `path` exists and is a directory (links followed).
bool host_is_dir(const std::string& path);

}  // namespace tandrel::platform
