#pragma once
// ASCII letter case, as DOS names ignore it.

#include <string>
#include <string_view>

namespace tandrel::platform {

/// ASCII letters in upper case, other bytes unchanged.
std::string asciiupper(std::string_view text);
/// Equal apart from ASCII letter case.
bool asciiequal(std::string_view a, std::string_view b);

}  // namespace tandrel::platform
