#pragma once
// The drives: free space, sizes and the largest file of each drive letter,
// the host directory that is a drive's root, and the space of a host
// directory; the removable media mounted now, and a wait for the next one.
// The mount table, the letters given to media and the drive seam stay
// inside.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tandrel::platform {

/// Free bytes of a drive (0 = current drive, 1 = A: ... 26 = Z:); -1 when
/// there is no such drive or its root cannot be read.
std::int64_t dos_diskfree(int drive);
/// Total size in bytes of a drive, numbered as for `dos_diskfree`; -1 likewise.
std::int64_t dos_disksize(int drive);
/// The largest file, in bytes, that can be written on a drive (numbered as
/// for `dos_diskfree`): 4 GiB - 1 on a FAT file system, no more than the
/// process's file-size limit; -1 when nothing caps it (or there is no drive).
std::int64_t dos_max_file_size(int drive);
/// The largest file, in bytes, that fits in `freebytes` of a drive's free
/// space (numbered as for `dos_diskfree`): `freebytes` itself, less what the
/// drive's file system needs to map a file that large where it keeps a file's
/// block map in data blocks of its own (ext2, ext3, ext4); `freebytes` as
/// given when it is negative or there is no such drive.
std::int64_t dos_largest_fit(int drive, std::int64_t freebytes);
/// The largest file whose data and block map fit in `freebytes` on a file
/// system of blocks of `map_block` bytes that maps a file by block numbers of
/// 4 bytes kept in data blocks: whole blocks, an upper bound of the map
/// blocks (one per map_block/4 data blocks, one per (map_block/4)^2 of them and
/// a few for the upper levels of the map) left free. `freebytes` itself when
/// `map_block` is not positive or `freebytes` is negative.
std::int64_t mapped_fit(std::int64_t freebytes, std::int64_t map_block);

/// The host directory that is a drive's root ("/" for C:, the mount point of
/// a removable medium), numbered as for `dos_diskfree`; empty when there is
/// no such drive.
std::string dos_drive_root(int drive);
/// The number of the drive (1 = A: ... 26 = Z:, 3 for the host's own C:)
/// whose root holds the host file `host_path`, the longest root that does:
/// where the file lies once its links are followed. -1 when no drive holds it.
int dos_drive_holding(std::string_view host_path);

/// What caps the largest file of a place: nothing, its file system (FAT),
/// or the process's own file-size limit (ulimit -f).
enum class FileCap { None, FileSystem, Process };

/// What the file system of a host directory grants a file.
struct Space {
    std::int64_t free = -1;          ///< bytes an unprivileged writer may use
    std::int64_t largest_file = -1;  ///< the largest file it and the process allow, -1 for no cap
    std::int64_t map_block = -1;     ///< the block size of ext2, ext3, ext4, -1 for another one
    FileCap largest_by = FileCap::None;  ///< which of the two sets `largest_file`
    bool read_only = false;              ///< mounted read-only, or a write-protected drive
    std::int64_t block = 1;              ///< the unit its files are given room in
};
/// The space of the file system holding the host directory `dir`; the host's
/// error number, 0 when it could be measured. A directory on a removable
/// drive is measured as its drive is (free bytes, largest file, map block,
/// write protection), so that the drive's limits hold for it.
int space_of(std::string_view dir, Space& space);

/// A medium mounted where removable and external media appear: /media/NAME,
/// /media/USER/NAME, /run/media/USER/NAME or /mnt/NAME.
struct Medium {
    std::string root;          ///< its mount point
    std::uint64_t device = 0;  ///< the device of the file system mounted there
    bool read_only = false;    ///< mounted read-only
};
/// The media of the host's mount table as it is now, in its order (a mount
/// point that cannot be looked at is left out).
std::vector<Medium> removable_media();

/// How a wait for the mount table ended.
enum class MountWaitEnd {
    Changed,      ///< something was mounted or unmounted
    Interrupted,  ///< a signal that ends the program came first
    Failed,       ///< the mount table cannot be watched: see the error
};
struct MountWait {
    MountWaitEnd end = MountWaitEnd::Changed;
    int signal = 0;  ///< the signal of an interrupted wait
    int error = 0;   ///< the host's error number of a failed one
};
/// Waits until something is mounted or unmounted since the mount table was
/// last read (by `removable_media` or the drive table), without polling: the
/// kernel marks the open table at every change. A signal that would end the
/// program (Ctrl+C, SIGTERM, SIGHUP) ends the wait instead and nothing else,
/// every file left as it is; `end_by_signal` then ends the program.
MountWait wait_for_mount_change();
/// Holds the ending signals for as long as it lives, across every wait for
/// a mount it spans: one that comes while the program says what it waits
/// for, or looks at a medium between two waits, ends the next wait.
class MountWaitHold {
  public:
    MountWaitHold();
    ~MountWaitHold();
    MountWaitHold(const MountWaitHold&) = delete;
    MountWaitHold& operator=(const MountWaitHold&) = delete;
};

}  // namespace tandrel::platform
