/*
 * Writes a whole buffer at a file offset, going on after short writes; `stored` counts the bytes
 * written even when an error is returned.
 */
#include <unistd.h>

#include <cerrno>

#include "platform/drives/driveseam.h"

namespace tandrel::platform {

int write_all(int fd, std::int64_t offset, const char* data, std::size_t size,
              std::size_t& stored) {
    stored = 0;
    while (stored < size) {
        const ssize_t n =
            pwrite(fd, data + stored, size - stored, static_cast<off_t>(offset) + stored);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Going on after a write of 0 bytes could loop forever, so it ends as a full disk.
        if (n <= 0) {
            return n == 0 ? ENOSPC : errno;
        }
        stored += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace tandrel::platform
