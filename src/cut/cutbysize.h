#pragma once

#include <cstdint>
#include <string_view>

/// Cuts the source into a directory, the user giving the largest piece size
/// in bytes, kb or mb; refuses a size below 1 byte, a single piece and more
/// than 99 pieces.
void cutbysize(std::string_view sourcepath, std::int64_t sourcesize);
