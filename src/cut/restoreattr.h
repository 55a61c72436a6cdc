#pragma once

#include <cstdint>
#include <string_view>

/// Puts the attributes `savedattr` back on `path` after a cut and says
/// whether that worked.
void restoreattr(std::string_view path, std::uint8_t savedattr);
