#include <sys/statvfs.h>

#include "platform/drives/drives.h"
#include "platform/drives/driveseam.h"
#include "platform/drives/hostpath.h"

namespace tandrel::platform {

namespace {

std::int64_t blocks(unsigned long count, unsigned long size) {
    return static_cast<std::int64_t>(count) * static_cast<std::int64_t>(size);
}

/// The space of the drive numbered `drive`; -1 each when there is no such
/// drive or its root cannot be read.
DriveSpace numberedspace(int drive) {
    const auto table = drivetable();
    const Drive* found = drivenumbered(table, drive);
    return found == nullptr ? DriveSpace{} : drivespace(*found);
}

}  // namespace

DriveSpace hostspace(const std::string& root) {
    struct statvfs figures {};
    if (!hostisdir(root) || statvfs(root.c_str(), &figures) != 0) {
        return {};
    }
    return {blocks(figures.f_bavail, figures.f_frsize), blocks(figures.f_blocks, figures.f_frsize),
            hostlargestfile(root), hostmapblock(root)};
}

std::int64_t dos_diskfree(int drive) {
    return numberedspace(drive).free;
}

std::int64_t dos_disksize(int drive) {
    return numberedspace(drive).size;
}

}  // namespace tandrel::platform
