#pragma once

#include <string_view>

namespace tandrel::paste {

/// Piece `n` at `path` can be read: its number has a piece name (1 to 99) and
/// the file opens for reading (a read-only piece too).
bool piecepresent(std::string_view path, int n);

}  // namespace tandrel::paste
