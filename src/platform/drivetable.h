#pragma once
// The drive table: which host directory each drive letter stands for.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// The letter of the host's own file tree, '/'.
inline constexpr char HostLetter = 'C';

/// One drive: a letter and the host directory that is its root.
struct Drive {
    char letter = HostLetter;
    std::string root;       ///< absolute, clean host path
    bool readonly = false;  ///< write-protected medium
};

/// True for a removable or external medium: every drive but the host's own.
inline bool removabledrive(const Drive& drive) {
    return drive.letter != HostLetter;
}

/// The drives as they are now, read afresh at every call (see driveseam.h).
std::vector<Drive> drivetable();
/// The host's drives for a mount table in the text form of /proc/self/mounts:
/// C: is '/', and each mount point /media/NAME, /media/USER/NAME,
/// /run/media/USER/NAME or /mnt/NAME takes the next of A, B, D, E ... Z.
std::vector<Drive> mountdrives(std::string_view mounts);
/// The host's drives as mounted now: `mountdrives` of /proc/self/mounts.
std::vector<Drive> mounteddrives();

/// The drive of a letter (either case); nullptr when there is none.
const Drive* finddrive(const std::vector<Drive>& table, char letter);
/// The drive whose root is the longest prefix of an absolute host path.
const Drive* driveholding(const std::vector<Drive>& table, std::string_view hostpath);
/// The current drive's letter: the drive holding the working directory, else C.
char currentletter(const std::vector<Drive>& table);
/// The drive of a number: 0 the current drive, 1 A: ... 26 Z:; nullptr when none.
const Drive* drivenumbered(const std::vector<Drive>& table, int number);
