#pragma once
// Host paths as a user types them to the command line: relative to the
// working directory or absolute, '/' between names, no drive letters. The
// platform's own host paths are always absolute; these keep what was typed.

#include <string>
#include <string_view>

namespace tandrel::util {

/// The last component of a typed path ("" for "dir/").
std::string last_component(std::string_view path);
/// The directory of a typed path: "." for a bare name, "/" for "/name".
std::string directory_of(std::string_view path);
/// `name` in the typed directory `dir`; a bare name when `dir` is ".".
std::string join_path(std::string_view dir, std::string_view name);

}  // namespace tandrel::util
