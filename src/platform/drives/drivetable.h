#pragma once
// The drive table: which host directory each drive letter stands for.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tandrel::platform {

/// The letter of the host's own file tree, '/'.
inline constexpr char HostLetter = 'C';

/// One drive: a letter and the host directory that is its root.
struct Drive {
    char letter = HostLetter;
    std::string root;        ///< absolute, clean host path
    bool read_only = false;  ///< write-protected medium
};

/// True for a removable or external medium: every drive but the host's own.
inline bool removable_drive(const Drive& drive) {
    return drive.letter != HostLetter;
}

/// The drives as they are now, read afresh at every call (see driveseam.h).
std::vector<Drive> drive_table();
/// The letters given to mounted media so far, by their mount points.
struct DriveLetters {
    std::vector<std::pair<std::string, char>> given;
};
/// Letters for `media` (mount points in the order of the mount table, their
/// letters not yet set): a medium that had a letter in `letters` keeps it;
/// each other one takes the lowest of A, B, D ... Z that no medium has and
/// `taken` does not hold (media past Z are left out). `letters` becomes the
/// letters given now, so a letter whose medium went away is free again.
std::vector<Drive> give_letters(const std::vector<Drive>& media, DriveLetters& letters,
                                std::string_view taken);
/// A mount point where removable and external media appear (/media/NAME,
/// /media/USER/NAME, /run/media/USER/NAME, /mnt/NAME), as the mount table
/// gives it.
struct RemovableMount {
    std::string root;  ///< the mount point, its octal escapes decoded
    bool read_only = false;
};
/// The removable mount points of a mount table in the text form of
/// /proc/self/mounts, in its order, each once (a mount point mounted twice
/// as its first line says).
std::vector<RemovableMount> removable_mounts(std::string_view mounts);
/// The host's drives for a mount table in the text form of /proc/self/mounts:
/// C: is '/', and the mount points /media/NAME, /media/USER/NAME,
/// /run/media/USER/NAME and /mnt/NAME get their letters by `give_letters`:
/// A, B, D, E ... in order for the first table, stable from one table to the
/// next.
std::vector<Drive> mount_drives(std::string_view mounts, DriveLetters& letters);
/// The host's drives as mounted now: `mount_drives` of the mount table
/// (`mount_table`), with the letters given while the program runs.
std::vector<Drive> mounted_drives();
/// The host's mount table (/proc/self/mounts) as it is now. The file stays
/// open and is read again only when the kernel reports a mount or an unmount
/// since the last call, so a medium swapped in a drive is seen at once.
const std::string& mount_table();

/// The drive of a letter (either case); nullptr when there is none.
const Drive* find_drive(const std::vector<Drive>& table, char letter);
/// The drive whose root is the longest prefix of an absolute host path.
const Drive* drive_holding(const std::vector<Drive>& table, std::string_view host_path);
/// The current drive's letter: the drive holding the working directory, else C.
char current_letter(const std::vector<Drive>& table);
/// The drive of a number: 0 the current drive, 1 A: ... 26 Z:; nullptr when none.
const Drive* drive_numbered(const std::vector<Drive>& table, int number);

}  // namespace tandrel::platform
