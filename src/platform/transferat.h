#pragma once
// Reads and writes at a file offset, as the host does them.

#include <cstddef>
#include <cstdint>

#include "platform/drivetable.h"

/// Reads up to `size` bytes at `offset`; `got` is less only at the end of the
/// file. Returns the DOS error.
int readat(int fd, std::int64_t offset, char* data, std::size_t size, std::size_t& got);
/// Writes `size` bytes at `offset`; `stored` tells how many reached the file.
/// On a drive of fixed capacity only what fits is stored, and a write that
/// does not fit all fails as on a full medium (101).
int writeat(int fd, const Drive& drive, std::int64_t offset, const char* data, std::size_t size,
            std::size_t& stored);
