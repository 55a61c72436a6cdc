#pragma once

#include <string_view>

namespace tandrel::browser {

/// The menu of the file and directory prompts: the browse line, the typing
/// line, "ESC to cancel" and "Make your choice: "; gives the key read, echoed
/// and followed by two line ends.
int choicemenu(std::string_view browseline, std::string_view typeline);

}  // namespace tandrel::browser
