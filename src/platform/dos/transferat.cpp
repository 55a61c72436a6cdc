/*
 * Fills a buffer from a file offset with repeated pread calls, which leave the descriptor's own
 * position alone.
 */
#include "platform/dos/transferat.h"

#include <unistd.h>

#include <cerrno>

#include "platform/dos/doserror.h"
#include "platform/files/files.h"
#include "platform/program/program.h"

namespace tandrel::platform {

int readat(int fd, std::int64_t offset, char* data, std::size_t size, std::size_t& got) {
    got = 0;
    while (got < size) {
        const ssize_t n = pread(fd, data + got, size - got, static_cast<off_t>(offset) + got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // `got` still counts the bytes read before the failure.
            return dos_error(errno, ErrDiskRead);
        }
        if (n == 0) {
            // End of file is no error: the caller sees it as `got` below `size`.
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return ErrNone;
}

}  // namespace tandrel::platform
