#pragma once

#include <string_view>

/// Puts back the attributes the read-only question changed on `path` after a
/// cut and says whether that worked.
void restoreattr(std::string_view path);
