#include <sys/statvfs.h>

#include <cerrno>
#include <string>

#include "platform/drives/drives.h"
#include "platform/drives/driveseam.h"
#include "platform/drives/filecap.h"

namespace tandrel::platform {

int space_of(std::string_view dir, Space& space) {
    const std::string name(dir);
    struct statvfs figures {};
    if (statvfs(name.c_str(), &figures) != 0) {
        return errno;
    }
    space.free =
        static_cast<std::int64_t>(figures.f_bavail) * static_cast<std::int64_t>(figures.f_frsize);
    space.largest_file = cappedbyprocess(hostlargestfile(name));
    space.map_block = hostmapblock(name);
    return 0;
}

}  // namespace tandrel::platform
