#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/drives/absolutepath.h"
#include "platform/drives/drives.h"
#include "platform/drives/driveseam.h"
#include "platform/drives/filecap.h"

namespace tandrel::platform {

namespace {

std::int64_t blocks(unsigned long count, unsigned long size) {
    return static_cast<std::int64_t>(count) * static_cast<std::int64_t>(size);
}

/// The space of the drive numbered `drive`; -1 each when there is no such
/// drive or its root cannot be read.
DriveSpace numbered_space(int drive) {
    const auto table = drive_table();
    const Drive* found = drive_numbered(table, drive);
    return found == nullptr ? DriveSpace{} : drive_space(*found);
}

/// Takes the figures of the removable drive holding `dir`, where there is
/// one: its medium is the file system of `dir`, and the drive's own limits
/// (a test drive's capacity among them) hold for it.
void measure_as_drive(const std::string& dir, Space& space) {
    const auto table = drive_table();
    const Drive* drive = drive_holding(table, host_absolute(dir));
    if (drive == nullptr || !removable_drive(*drive)) {
        return;
    }
    const DriveSpace medium = drive_space(*drive);
    if (medium.size < 0) {
        return;
    }
    space.free = medium.free;
    space.map_block = medium.map_block;
    space.read_only = space.read_only || drive->read_only;
    const std::int64_t largest = capped_by_process(medium.largest_file);
    space.largest_by = largest < 0                      ? FileCap::None
                       : largest == medium.largest_file ? FileCap::FileSystem
                                                        : FileCap::Process;
    space.largest_file = largest;
}

}  // namespace

DriveSpace host_space(const std::string& root) {
    struct statvfs figures {};
    if (!host_is_dir(root) || statvfs(root.c_str(), &figures) != 0) {
        return {};
    }
    const FileSystemCaps caps = file_system_only(root);
    return {blocks(figures.f_bavail, figures.f_frsize), blocks(figures.f_blocks, figures.f_frsize),
            caps.largest_file, caps.map_block};
}

std::int64_t dos_diskfree(int drive) {
    return numbered_space(drive).free;
}

std::int64_t dos_disksize(int drive) {
    return numbered_space(drive).size;
}

int space_of(std::string_view dir, Space& space) {
    const std::string name(dir);
    struct statvfs figures {};
    if (statvfs(name.c_str(), &figures) != 0) {
        return errno;
    }
    space.free = blocks(figures.f_bavail, figures.f_frsize);
    space.read_only = (figures.f_flag & ST_RDONLY) != 0;
    space.block = std::max<std::int64_t>(static_cast<std::int64_t>(figures.f_frsize), 1);
    FileSystemFigures host;
    if (host_figures(name, host)) {
        const FileSystemCaps caps = file_system_caps(host);
        space.largest_file = caps.largest_file;
        space.largest_by = caps.largest_by;
        space.map_block = caps.map_block;
    }
    measure_as_drive(name, space);
    return 0;
}

}  // namespace tandrel::platform
