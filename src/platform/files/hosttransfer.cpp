/*
 * Moves bytes between a file and memory, or between two files inside the kernel, and repeats calls
 * that a signal interrupts. A read or copy may deliver fewer bytes than asked, so callers go by
 * the count returned; a write continues until everything is out or an error stops it.
 */
#include <unistd.h>

#include <cerrno>

#include "platform/files/files.h"
#include "platform/files/hostfile.h"

namespace tandrel::platform {

int host_read(HostFile& f, std::int64_t offset, void* data, std::int64_t count, std::int64_t& got) {
    got = 0;
    for (;;) {
        const ssize_t n = pread(f.fd, data, static_cast<size_t>(count), offset);
        if (n >= 0) {
            got = n;
            return 0;
        }
        if (errno != EINTR) {
            return errno;
        }
    }
}

int host_write(HostFile& f, const void* data, std::int64_t count) {
    const char* bytes = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t n = write(f.fd, bytes, static_cast<size_t>(count));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return errno;
        }
        // Without this, a write that makes no progress would repeat forever.
        if (n == 0) {
            return ENOSPC;
        }
        bytes += n;
        count -= n;
    }
    return 0;
}

int host_copy(HostFile& src, std::int64_t offset, HostFile& dst, std::int64_t count,
              std::int64_t& done) {
    done = 0;
    off_t from = offset;
    for (;;) {
        // The null offset makes the copy land at the position of `dst` and advance it, so it
        // follows on from earlier `host_write` calls.
        const ssize_t n =
            copy_file_range(src.fd, &from, dst.fd, nullptr, static_cast<size_t>(count), 0);
        if (n >= 0) {
            done = n;
            return 0;
        }
        if (errno != EINTR) {
            return errno;
        }
    }
}

}  // namespace tandrel::platform
