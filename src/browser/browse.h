#pragma once

#include <string>
#include <string_view>

namespace tandrel::browser {

/// The keyboard browser: the path of the entry chosen with ENTER, or the empty
/// text on ESC. An empty start path starts in the current directory.
std::string browse(std::string_view start_path);

}  // namespace tandrel::browser
