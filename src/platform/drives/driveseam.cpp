#include "platform/drives/driveseam.h"

// Nothing else may live in this file: a test executable replaces it whole.

namespace tandrel::platform {

std::vector<Drive> drivetable() {
    return mounteddrives();
}

DriveSpace drivespace(const Drive& drive) {
    return hostspace(drive.root);
}

int writeat(int fd, const Drive& /*drive*/, std::int64_t offset, const char* data, std::size_t size,
            std::size_t& stored) {
    return writeall(fd, offset, data, size, stored);
}

bool directcopy(const Drive& /*drive*/) {
    return true;
}

}  // namespace tandrel::platform
