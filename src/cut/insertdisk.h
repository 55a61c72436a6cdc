#pragma once

#include <cstdint>

namespace tandrel::cut {

/// Asks for the first disk until it can take a piece (more than 50 free bytes,
/// not write-protected) and gives its free bytes; -1 when the drive is invalid
/// (after "ERROR: drive invalid..." and ENTER).
std::int64_t insertfirstdisk();
/// Asks for the next disk until it can take a piece and gives its free bytes.
std::int64_t insertnextdisk();

}  // namespace tandrel::cut
