#pragma once
// The questions of a cut to disks: the capacity of the disks, and each disk
// asked for until the one in the drive can take a piece.

#include <cstdint>

namespace tandrel::cut {

/// Asks for the capacity of the disks in Mb (ENTER or 0: 1.39) and gives it
/// in bytes, rounded half away from zero. A negative answer ends the program
/// ("This is no playing tool! Exit...", exit code 0); a capacity of less than
/// 1 byte is refused (after ENTER) with the result 0.
std::int64_t disk_capacity();
/// Asks for the first disk until it can take a piece (more than 50 free bytes,
/// not write-protected) and gives its free bytes; -1 when the drive is invalid
/// (after "ERROR: drive invalid..." and ENTER).
std::int64_t insert_first_disk();
/// Asks for the next disk until it can take a piece and gives its free bytes.
std::int64_t insert_next_disk();

}  // namespace tandrel::cut
