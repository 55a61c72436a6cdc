/*
 * Gives the free and the total bytes of a drive, or -1 when the table lacks the drive or its root
 * cannot be read. A drive with a capacity of its own is reckoned from that figure, the others from
 * the host's file system counts.
 */
#include <sys/statvfs.h>

#include <algorithm>

#include "shell/platform.h"
#include "shell/platform/drivetable.h"
#include "shell/platform/hostpath.h"
#include "shell/platform/storedbytes.h"

namespace {

/// The file system figures of a drive's root; false when it cannot be read.
bool drivestat(const Drive& drive, struct statvfs& figures) {
    return hostisdir(drive.root) && statvfs(drive.root.c_str(), &figures) == 0;
}

}  // namespace

std::int64_t dos_diskfree(int drive) {
    const auto table = drivetable();
    const Drive* found = drivenumbered(table, drive);
    struct statvfs figures {};
    if (found == nullptr || !drivestat(*found, figures)) {
        return -1;
    }
    if (found->capacity >= 0) {
        // The stored bytes can exceed the capacity: 1200 stored on a drive of 1000 gives 0, not a
        // negative number that would read as a failure.
        return std::max<std::int64_t>(0, found->capacity - storedbytes(found->root));
    }
    // f_bavail leaves out the blocks reserved for privileged users; it counts in units of
    // f_frsize, not f_bsize.
    return static_cast<std::int64_t>(figures.f_bavail) *
           static_cast<std::int64_t>(figures.f_frsize);
}

std::int64_t dos_disksize(int drive) {
    const auto table = drivetable();
    const Drive* found = drivenumbered(table, drive);
    struct statvfs figures {};
    if (found == nullptr || !drivestat(*found, figures)) {
        return -1;
    }
    if (found->capacity >= 0) {
        return found->capacity;
    }
    return static_cast<std::int64_t>(figures.f_blocks) *
           static_cast<std::int64_t>(figures.f_frsize);
}
