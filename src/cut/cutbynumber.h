#pragma once

#include <cstdint>

#include "platform/dos/dos.h"

namespace tandrel::cut {

/// Cuts the source into a directory, the user giving the number of pieces
/// (2 to 99); the piece size is sourcesize div number + 1.
void cutbynumber(platform::DosFile& source, std::int64_t sourcesize);

}  // namespace tandrel::cut
