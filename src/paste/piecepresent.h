#pragma once

#include <string_view>

/// Piece `n` at `path` can be read: its number has a piece name (1 to 99) and
/// the file passes the check open.
bool piecepresent(std::string_view path, int n);
