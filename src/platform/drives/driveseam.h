#pragma once
// The drive seam: the four routines through which the platform learns what
// its drives are, stores bytes on them and learns whether the host may copy
// onto them unseen. They are defined in driveseam.cpp, which holds nothing
// else and hands each over to the host routine declared below it (the host
// sees every byte it copies itself). A test executable links its own
// definitions of all four in place of that file (a drive table of
// directories, with capacities), so the program itself carries no test table.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/drives/drivetable.h"

namespace tandrel::platform {

/// Free and total bytes of a drive's medium; -1 each when it cannot be
/// measured. The largest file its file system holds, -1 for no such cap.
struct DriveSpace {
    std::int64_t free = -1;
    std::int64_t size = -1;
    std::int64_t largest_file = -1;
    /// The block size of a file system that keeps a file's block map in data
    /// blocks (ext2, ext3, ext4), -1 for one that keeps it apart (FAT, tmpfs).
    std::int64_t map_block = -1;
};

// drive_table() (drivetable.h) is the first of the four.

/// The space on the medium of `drive`.
DriveSpace drive_space(const Drive& drive);
/// Writes `size` bytes at `offset` of the open file `fd` on `drive`; `stored`
/// tells how many reached the file. Returns the host's error number (ENOSPC
/// when the medium took fewer), 0 when all were written.
int drive_write(int fd, const Drive& drive, std::int64_t offset, const char* data, std::size_t size,
                std::size_t& stored);
/// True when the host may copy bytes onto `drive` inside itself
/// (copy_file_range); false where every byte written there has to pass
/// through `drive_write`.
bool direct_copy(const Drive& drive);

/// The host's figures for the file system holding `root` (statvfs): free
/// bytes for an unprivileged writer and the total size; and its largest file.
DriveSpace host_space(const std::string& root);
/// Writes all `size` bytes at `offset` of `fd`, as far as the host takes them;
/// the host's error number, ENOSPC when it took no more.
int write_all(int fd, std::int64_t offset, const char* data, std::size_t size, std::size_t& stored);

}  // namespace tandrel::platform
