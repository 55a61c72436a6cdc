#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/drives/drives.h"
#include "platform/drives/driveseam.h"
#include "platform/drives/filecap.h"
#include "platform/drives/hostpath.h"

namespace tandrel::platform {

namespace {

/// Takes the figures of the removable drive holding `dir`, where there is
/// one: its medium is the file system of `dir`, and the drive's own limits
/// (a test drive's capacity among them) hold for it.
void measure_as_drive(const std::string& dir, Space& space) {
    const auto table = drivetable();
    const Drive* drive = driveholding(table, hostabsolute(dir));
    if (drive == nullptr || !removabledrive(*drive)) {
        return;
    }
    const DriveSpace medium = drivespace(*drive);
    if (medium.size < 0) {
        return;
    }
    space.free = medium.free;
    space.map_block = medium.mapblock;
    space.read_only = space.read_only || drive->readonly;
    const std::int64_t largest = cappedbyprocess(medium.largestfile);
    space.largest_by = largest < 0                     ? FileCap::None
                       : largest == medium.largestfile ? FileCap::FileSystem
                                                       : FileCap::Process;
    space.largest_file = largest;
}

}  // namespace

int space_of(std::string_view dir, Space& space) {
    const std::string name(dir);
    struct statvfs figures {};
    if (statvfs(name.c_str(), &figures) != 0) {
        return errno;
    }
    space.free =
        static_cast<std::int64_t>(figures.f_bavail) * static_cast<std::int64_t>(figures.f_frsize);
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
