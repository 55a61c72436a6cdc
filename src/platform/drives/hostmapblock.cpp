#include <sys/vfs.h>

#include "platform/drives/driveseam.h"

namespace tandrel::platform {

namespace {

/// The magic number of the ext2, ext3 and ext4 file systems in statfs's
/// f_type: each keeps a file's indirect blocks or extent tree in data blocks.
constexpr long ExtSuperMagic = 0xEF53;

}  // namespace

std::int64_t hostmapblock(const std::string& root) {
    struct statfs figures {};
    if (statfs(root.c_str(), &figures) != 0 || static_cast<long>(figures.f_type) != ExtSuperMagic ||
        figures.f_bsize <= 0) {
        return -1;
    }
    return static_cast<std::int64_t>(figures.f_bsize);
}

}  // namespace tandrel::platform
