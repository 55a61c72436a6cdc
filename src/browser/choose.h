#pragma once

#include <string>
#include <string_view>

namespace tandrel::browser {

/// Browse, type or cancel: the chosen or typed file path, or the empty text.
std::string choosefile(std::string_view start_path);
/// Browse, type or cancel: the chosen or typed directory path, or the empty text.
std::string choosedir(std::string_view start_path);

}  // namespace tandrel::browser
