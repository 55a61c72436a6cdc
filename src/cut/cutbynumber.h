#pragma once

#include <cstdint>
#include <string_view>

/// Cuts the source into a directory, the user giving the number of pieces
/// (2 to 99); the piece size is sourcesize div number + 1.
void cutbynumber(std::string_view sourcepath, std::int64_t sourcesize);
