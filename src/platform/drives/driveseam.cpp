#include "platform/drives/driveseam.h"

// Nothing else may live in this file: a test executable replaces it whole.

namespace tandrel::platform {

std::vector<Drive> drive_table() {
    return mounted_drives();
}

DriveSpace drive_space(const Drive& drive) {
    return host_space(drive.root);
}

int drive_write(int fd, const Drive& /*drive*/, std::int64_t offset, const char* data,
                std::size_t size, std::size_t& stored) {
    return write_all(fd, offset, data, size, stored);
}

bool direct_copy(const Drive& /*drive*/) {
    return true;
}

}  // namespace tandrel::platform
