#pragma once
// Host paths as the command line builds them from what the user typed.

#include <string>
#include <string_view>

namespace tandrel::cli {

/// The last component of a path ("" for "dir/").
std::string lastcomponent(std::string_view path);
/// The directory of a path: "." for a bare name, "/" for "/name".
std::string directoryof(std::string_view path);
/// `name` in `dir`; a bare name when `dir` is ".".
std::string joinhost(std::string_view dir, std::string_view name);

}  // namespace tandrel::cli
