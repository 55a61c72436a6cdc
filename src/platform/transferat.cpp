/*
 * Moves blocks of bytes at a given file offset with pread and pwrite, which leave the descriptor's
 * own position alone. Both directions repeat after partial transfers and interrupted calls until
 * the block is done or an error comes. A write is first cut to the room left on a drive of fixed
 * capacity.
 */
#include "platform/transferat.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/doserror.h"
#include "platform/platform.h"
#include "platform/storedbytes.h"

namespace {

/// How many of `size` bytes at `offset` fit on the drive: all on a drive of
/// the host's own capacity, else as many as leave the stored bytes within it.
std::size_t fitting(int fd, const Drive& drive, std::int64_t offset, std::size_t size) {
    struct stat st {};
    if (drive.capacity < 0 || fstat(fd, &st) != 0) {
        return size;
    }
    const std::int64_t room = std::max<std::int64_t>(0, drive.capacity - storedbytes(drive.root));
    // Bytes the file already has can be overwritten without using room. With a file of 1000 bytes,
    // 200 bytes of room and 500 bytes to write at offset 900, end is 1200 and 300 bytes fit.
    const std::int64_t end = static_cast<std::int64_t>(st.st_size) + room;
    return static_cast<std::size_t>(
        std::clamp<std::int64_t>(end - offset, 0, static_cast<std::int64_t>(size)));
}

}  // namespace

int readat(int fd, std::int64_t offset, char* data, std::size_t size, std::size_t& got) {
    got = 0;
    while (got < size) {
        const ssize_t n = pread(fd, data + got, size - got, static_cast<off_t>(offset) + got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return doserror(errno, ErrDiskRead);
        }
        // Zero bytes means the end of the file: got stays below size and the result is still
        // ErrNone.
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return ErrNone;
}

int writeat(int fd, const Drive& drive, std::int64_t offset, const char* data, std::size_t size,
            std::size_t& stored) {
    stored = 0;
    const std::size_t fits = fitting(fd, drive, offset, size);
    while (stored < fits) {
        const ssize_t n =
            pwrite(fd, data + stored, fits - stored, static_cast<off_t>(offset) + stored);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n == 0 ? ErrDiskWrite : doserror(errno, ErrDiskWrite);
        }
        stored += static_cast<std::size_t>(n);
    }
    // A write cut short by fitting leaves the loop without an error, so the shortfall is turned
    // into one here.
    return stored < size ? ErrDiskWrite : ErrNone;
}
