#pragma once
// Reads at a file offset, as the host does them; writes go through the
// drive seam (drive_write in driveseam.h).

#include <cstddef>
#include <cstdint>

namespace tandrel::platform {

/// Reads up to `size` bytes at `offset`; `got` is less only at the end of the
/// file. Returns the DOS error.
int readat(int fd, std::int64_t offset, char* data, std::size_t size, std::size_t& got);

}  // namespace tandrel::platform
