#include "platform/drives/drives.h"
#include "platform/drives/driveseam.h"

namespace tandrel::platform {

std::int64_t dos_largestfit(int drive, std::int64_t freebytes) {
    const auto table = drivetable();
    const Drive* found = drivenumbered(table, drive);
    if (found == nullptr || freebytes < 0) {
        return freebytes;
    }
    return mappedfit(freebytes, drivespace(*found).mapblock);
}

}  // namespace tandrel::platform
