#include <stdlib.h>

#include <memory>

#include "platform/drives/drives.h"
#include "platform/drives/drivetable.h"
#include "platform/drives/hostpath.h"

namespace tandrel::platform {

std::string dos_driveroot(int drive) {
    const auto table = drivetable();
    const Drive* found = drivenumbered(table, drive);
    return found == nullptr ? std::string() : found->root;
}

int dos_driveholding(std::string_view hostpath) {
    std::string path = hostabsolute(hostpath);
    // A file reached through a link lies on the medium the link leads to.
    const std::unique_ptr<char, decltype(&::free)> real(::realpath(path.c_str(), nullptr), &::free);
    if (real != nullptr) {
        path = real.get();
    }
    const auto table = drivetable();
    const Drive* drive = driveholding(table, path);
    return drive == nullptr ? -1 : drive->letter - 'A' + 1;
}

}  // namespace tandrel::platform
