#pragma once
// DOS paths resolved to host paths.

#include <string>
#include <string_view>

#include "platform/drives/drivetable.h"

namespace tandrel::platform {

/// Where a DOS path leads on the host.
struct HostName {
    std::string path;   ///< the host path, empty when `error` is set
    Drive drive;        ///< the drive the path is on
    bool root = false;  ///< the path is the drive's root
    int error = 0;      ///< 3 for a letter with no drive, 152 for a drive whose root is gone
};

/// Resolves a DOS path ("X:\A\B", "X:A", "\A", "A\B"; '/' also separates and
/// doubled separators count as one) one component at a time, each by
/// `match_entry`. A path without a leading separator starts at the current
/// directory on the current drive and at the root on any other.
HostName resolve_dos(std::string_view dospath);
/// `resolve_dos`, then the host path as its file system names it
/// (see `dos_stored_path`).
HostName resolve_stored(std::string_view dospath);
/// The part of a path that file operations use: its first 79 characters.
std::string_view cut_path(std::string_view path);

}  // namespace tandrel::platform
