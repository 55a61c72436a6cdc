#pragma once
// The bytes a directory tree holds, for test drives of a fixed capacity.

#include <cstdint>
#include <string>

/// The sum of the sizes of the regular files below `dir`, at any depth
/// (symbolic links are not followed); 0 when it cannot be read.
std::int64_t stored_bytes(const std::string& dir);
