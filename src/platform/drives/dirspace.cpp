#include <sys/resource.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/drives/drives.h"

namespace tandrel::platform {

namespace {

/// The file systems whose files end at 4 GiB - 1 bytes (FAT).
constexpr long MsdosMagic = 0x4d44;
constexpr std::int64_t FatLargest = 4294967295LL;

}  // namespace

int host_space(std::string_view dir, std::int64_t& freebytes, std::int64_t& largest) {
    const std::string name(dir);
    struct statvfs figures {};
    struct statfs kind {};
    if (statvfs(name.c_str(), &figures) != 0 || statfs(name.c_str(), &kind) != 0) {
        return errno;
    }
    freebytes =
        static_cast<std::int64_t>(figures.f_bavail) * static_cast<std::int64_t>(figures.f_frsize);
    largest = kind.f_type == MsdosMagic ? FatLargest : std::numeric_limits<std::int64_t>::max();
    struct rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<std::uint64_t>(limit.rlim_cur) < static_cast<std::uint64_t>(largest)) {
        largest = static_cast<std::int64_t>(limit.rlim_cur);
    }
    return 0;
}

}  // namespace tandrel::platform
