/*
 * Pairs each removable mount of the current mount table with the device number stat reports for
 * its root, leaving out the roots stat fails on.
 */
#include <sys/stat.h>

#include "platform/drives/drives.h"
#include "platform/drives/drivetable.h"

namespace tandrel::platform {

std::vector<Medium> removable_media() {
    std::vector<Medium> media;
    for (const RemovableMount& mount : removable_mounts(mounttable())) {
        struct stat status {};
        if (stat(mount.root.c_str(), &status) == 0) {
            media.push_back(
                Medium{mount.root, static_cast<std::uint64_t>(status.st_dev), mount.readonly});
        }
    }
    return media;
}

}  // namespace tandrel::platform
