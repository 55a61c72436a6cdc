#pragma once

#include <cstdint>

#include "platform/platform.h"

/// Cuts the source into a directory, the user giving the number of pieces
/// (2 to 99); the piece size is sourcesize div number + 1.
void cutbynumber(DosFile& source, std::int64_t sourcesize);
