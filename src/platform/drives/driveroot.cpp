#include "platform/drives/drives.h"
#include "platform/drives/drivetable.h"

namespace tandrel::platform {

std::string dos_driveroot(int drive) {
    const auto table = drivetable();
    const Drive* found = drivenumbered(table, drive);
    return found == nullptr ? std::string() : found->root;
}

}  // namespace tandrel::platform
