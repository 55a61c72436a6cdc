#pragma once
// The open host file behind a FileHandle, and how a path finds its drive.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/drives/drivetable.h"
#include "platform/files/files.h"

namespace tandrel::platform {

struct File {
    int fd = -1;
    bool owned = true;  ///< false for standard input and output, which stay open
    /// Read and written where the descriptor stands (standard input and
    /// output): no offsets, and not through a drive.
    bool stream = false;
    Drive drive;                ///< the drive holding its path: its writes go through it
    bool created = false;       ///< this open created the file
    std::string directory;      ///< the directory of its entry, when this open created it
    bool written = false;       ///< bytes were written since it was opened
    std::int64_t position = 0;  ///< where `read_next` and `append` go on
};

/// The drive holding the host path `path` (made absolute); the host's own
/// C: when no drive of the table holds it.
Drive drive_of(std::string_view path);

/// Makes `f` hold the open file `fd`; the error of a failed open (`fd` < 0,
/// errno) otherwise.
int hold(int fd, File file, FileHandle& f);

}  // namespace tandrel::platform
