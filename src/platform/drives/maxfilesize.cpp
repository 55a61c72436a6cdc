#include <sys/resource.h>
#include <sys/vfs.h>

#include <algorithm>

#include "platform/drives/drives.h"
#include "platform/drives/driveseam.h"
#include "platform/drives/filecap.h"

namespace tandrel::platform {

namespace {

/// The magic number of FAT file systems in statfs's f_type.
constexpr long MsdosSuperMagic = 0x4d44;
/// FAT keeps a file's size in 32 bits.
constexpr std::int64_t FatLargestFile = (1LL << 32) - 1;

/// The smaller of two caps, -1 standing for none.
std::int64_t lower(std::int64_t a, std::int64_t b) {
    if (a < 0) {
        return b;
    }
    return b < 0 ? a : std::min(a, b);
}

/// The process's file-size limit (its soft limit), or -1.
std::int64_t processcap() {
    struct rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return -1;
    }
    return static_cast<std::int64_t>(limit.rlim_cur);
}

}  // namespace

std::int64_t cappedbyprocess(std::int64_t cap) {
    return lower(cap, processcap());
}

std::int64_t hostlargestfile(const std::string& root) {
    struct statfs figures {};
    if (statfs(root.c_str(), &figures) != 0) {
        return -1;
    }
    return static_cast<long>(figures.f_type) == MsdosSuperMagic ? FatLargestFile : -1;
}

std::int64_t dos_maxfilesize(int drive) {
    const auto table = drivetable();
    const Drive* found = drivenumbered(table, drive);
    if (found == nullptr) {
        return -1;
    }
    const DriveSpace space = drivespace(*found);
    return space.size < 0 ? -1 : cappedbyprocess(space.largestfile);
}

}  // namespace tandrel::platform
