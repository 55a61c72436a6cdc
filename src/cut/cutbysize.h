#pragma once

#include <cstdint>

#include "cut/heldsource.h"

namespace tandrel::cut {

/// Cuts the source into a directory, the user giving the largest piece size
/// in bytes, kb or mb; refuses a size below 1 byte, a single piece and more
/// than 99 pieces.
void cutbysize(HeldSource& source, std::int64_t sourcesize);

}  // namespace tandrel::cut
