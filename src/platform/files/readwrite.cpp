#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/drives/driveseam.h"
#include "platform/files/file.h"
#include "platform/files/files.h"

namespace tandrel::platform {

namespace {

/// Writes all `count` bytes where a stream's descriptor stands.
int stream_write(File& f, const char* bytes, std::int64_t count) {
    while (count > 0) {
        const ssize_t n = write(f.fd, bytes, static_cast<size_t>(count));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n == 0 ? ENOSPC : errno;
        }
        bytes += n;
        count -= n;
    }
    return 0;
}

/// Writes through the drive that holds the file; `stored` tells how many
/// bytes reached it.
int write_through(File& f, std::int64_t offset, const void* data, std::int64_t count,
                  std::int64_t& stored) {
    std::size_t put = 0;
    f.written = true;
    const int err = drive_write(f.fd, f.drive, offset, static_cast<const char*>(data),
                                static_cast<std::size_t>(count), put);
    stored = static_cast<std::int64_t>(put);
    return err != 0 ? err : stored < count ? ENOSPC : 0;
}

/// Whether a copy inside the host pays from offset `from` of a file to `to`
/// of `dst`. A server copies between its own files whatever the offsets (NFS,
/// SMB, Ceph); a local file system shares or moves whole pages, and between
/// offsets at different places within a page (a piece's data sits 15 bytes
/// after its start) it copies page by page, slower than the program's own
/// buffer.
bool host_copy_pays(off_t from, const File& dst, off_t to) {
    static const long page = sysconf(_SC_PAGESIZE) > 0 ? sysconf(_SC_PAGESIZE) : 4096;
    if ((from - to) % page == 0) {
        return true;
    }
    struct statfs figures {};
    if (fstatfs(dst.fd, &figures) != 0) {
        return true;
    }
    constexpr long Nfs = 0x6969, Smb2 = static_cast<long>(0xFE534D42),
                   Cifs = static_cast<long>(0xFF534D42), Ceph = 0x00C36400;
    const auto type = static_cast<long>(figures.f_type);
    return type == Nfs || type == Smb2 || type == Cifs || type == Ceph;
}

}  // namespace

int read_at(File& f, std::int64_t offset, void* data, std::int64_t count, std::int64_t& got) {
    got = 0;
    char* bytes = static_cast<char*>(data);
    while (got < count) {
        const ssize_t n = pread(f.fd, bytes + got, static_cast<size_t>(count - got), offset + got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return errno;
        }
        if (n == 0) {
            break;
        }
        got += n;
    }
    return 0;
}

int read_next(File& f, void* data, std::int64_t count, std::int64_t& got) {
    got = 0;
    for (;;) {
        const ssize_t n = f.stream ? read(f.fd, data, static_cast<size_t>(count))
                                   : pread(f.fd, data, static_cast<size_t>(count), f.position);
        if (n >= 0) {
            got = n;
            f.position += f.stream ? 0 : n;
            return 0;
        }
        if (errno != EINTR) {
            return errno;
        }
    }
}

int write_at(File& f, std::int64_t offset, const void* data, std::int64_t count) {
    std::int64_t stored = 0;
    return write_through(f, offset, data, count, stored);
}

int append(File& f, const void* data, std::int64_t count) {
    if (f.stream) {
        f.written = true;
        return stream_write(f, static_cast<const char*>(data), count);
    }
    std::int64_t stored = 0;
    const int err = write_through(f, f.position, data, count, stored);
    f.position += stored;
    return err;
}

int copy_range(File& src, std::int64_t offset, File& dst, std::int64_t count, std::int64_t& done) {
    done = 0;
    if (!dst.stream && !direct_copy(dst.drive)) {
        return ENOTSUP;
    }
    off_t from = offset;
    off_t to = dst.position;
    if (!dst.stream && !host_copy_pays(from, dst, to)) {
        return ENOTSUP;
    }
    for (;;) {
        const ssize_t n = copy_file_range(src.fd, &from, dst.fd, dst.stream ? nullptr : &to,
                                          static_cast<size_t>(count), 0);
        if (n >= 0) {
            done = n;
            dst.written = dst.written || n > 0;
            dst.position += dst.stream ? 0 : n;
            return 0;
        }
        if (errno != EINTR) {
            return errno;
        }
    }
}

int copy_range_at(File& src, std::int64_t offset, File& dst, std::int64_t at, std::int64_t count,
                  std::int64_t& done) {
    done = 0;
    if (dst.stream || !direct_copy(dst.drive)) {
        return ENOTSUP;
    }
    off_t from = offset;
    off_t to = at;
    if (!host_copy_pays(from, dst, to)) {
        return ENOTSUP;
    }
    for (;;) {
        const ssize_t n =
            copy_file_range(src.fd, &from, dst.fd, &to, static_cast<size_t>(count), 0);
        if (n >= 0) {
            done = n;
            dst.written = dst.written || n > 0;
            return 0;
        }
        if (errno != EINTR) {
            return errno;
        }
    }
}

int next_data(File& f, std::int64_t offset, std::int64_t& data, std::int64_t& hole) {
    struct stat st {};
    if (fstat(f.fd, &st) != 0) {
        return errno;
    }
    const std::int64_t size = st.st_size;
    const off_t start = lseek(f.fd, offset, SEEK_DATA);
    if (start < 0 && errno == ENXIO) {
        // Only a hole, or nothing, from `offset` on.
        data = hole = size;
        return 0;
    }
    if (start < 0 && errno == EINVAL && offset >= 0) {
        // A host that cannot tell holes: all the rest is data.
        data = std::min(offset, size);
        hole = size;
        return 0;
    }
    if (start < 0) {
        return errno;
    }
    const off_t end = lseek(f.fd, start, SEEK_HOLE);
    if (end < 0) {
        return errno;
    }
    data = start;
    hole = end;
    return 0;
}

int set_size(File& f, std::int64_t size) {
    while (ftruncate(f.fd, size) != 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

}  // namespace tandrel::platform
