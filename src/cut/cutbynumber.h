#pragma once

#include <cstdint>

#include "cut/heldsource.h"

namespace tandrel::cut {

/// Cuts the source into a directory, the user giving the number of pieces
/// (2 to 99); the piece size is sourcesize div number + 1.
void cutbynumber(HeldSource& source, std::int64_t sourcesize);

}  // namespace tandrel::cut
