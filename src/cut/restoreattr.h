#pragma once

#include <string_view>

namespace tandrel::cut {

/// Puts back the attributes the read-only question changed on `path` after a
/// cut and says whether that worked.
void restoreattr(std::string_view path);

}  // namespace tandrel::cut
