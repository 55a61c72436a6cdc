#include "platform/dos/filebuffer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos/doserror.h"
#include "platform/drives/driveseam.h"
#include "platform/files/files.h"
#include "platform/program/program.h"

namespace tandrel::platform {

namespace {

/// Reads up to `size` bytes at `offset`; `got` is less only at the end of the
/// file. Returns the DOS error.
int read_at_offset(int fd, std::int64_t offset, char* data, std::size_t size, std::size_t& got) {
    got = 0;
    while (got < size) {
        const ssize_t n = pread(fd, data + got, size - got, static_cast<off_t>(offset) + got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return dos_error(errno, ErrDiskRead);
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return ErrNone;
}

/// Starts reading or writing at the idle position.
void begin(FileBuffer& b, FileBuffer::Mode mode) {
    b.start = b.idle_pos;
    b.fill = 0;
    b.cursor = 0;
    b.mode = mode;
    b.streaming = false;
}

/// Back to idle at `pos`, nothing held.
void settle(FileBuffer& b, std::int64_t pos) {
    b.idle_pos = pos;
    b.fill = 0;
    b.cursor = 0;
    b.mode = FileBuffer::Mode::Idle;
}

/// Writes bytes at the buffer's start and moves the start past what was stored.
int store_block(DosFileHost& f, const char* data, std::size_t size, std::size_t& stored) {
    FileBuffer& b = f.buffer;
    b.written = true;
    const int err = drive_write(f.fd, b.drive, b.start, data, size, stored);
    b.start += static_cast<std::int64_t>(stored);
    return dos_error(err, ErrDiskWrite);
}

/// The bytes the block takes from the buffer's start to the next multiple of
/// the block size in the file: transfers then stay aligned to whole pages
/// (a piece's data begins at offset 15), which the host copies much faster.
std::size_t block_room(const FileBuffer& b) {
    return FileBuffer::BlockSize - static_cast<std::size_t>(b.start % FileBuffer::BlockSize);
}

/// Delivers read-ahead bytes; returns how many.
std::size_t take_ahead(FileBuffer& b, char* data, std::size_t size) {
    const std::size_t n = std::min(b.fill - b.cursor, size);
    std::memcpy(data, b.block.get() + b.cursor, n);
    b.cursor += n;
    return n;
}

/// With the read-ahead used up: reads a request of a whole block or more
/// straight into `data`, else fills the block again. `more` turns false at
/// the end of the file.
int fetch(DosFileHost& f, char* data, std::size_t size, std::size_t& got, bool& more) {
    FileBuffer& b = f.buffer;
    b.start += static_cast<std::int64_t>(b.fill);
    b.fill = b.cursor = 0;
    if (size - got >= FileBuffer::BlockSize) {
        std::size_t direct = 0;
        const int err = read_at_offset(f.fd, b.start, data + got, size - got, direct);
        got += direct;
        b.start += static_cast<std::int64_t>(direct);
        more = false;
        return err;
    }
    const std::size_t ask =
        b.streaming ? block_room(b) : std::max(FileBuffer::FirstRead, size - got);
    b.streaming = true;
    const int err = read_at_offset(f.fd, b.start, b.block.get(), ask, b.fill);
    more = b.fill > 0;
    return err;
}

/// Takes bytes for writing: a write of a whole block or more into an empty
/// buffer goes straight to the file, anything else into the block, which is
/// written out when full. `put` grows by the bytes taken.
int place(DosFileHost& f, const char* data, std::size_t size, std::size_t& put) {
    FileBuffer& b = f.buffer;
    std::size_t stored = 0;
    if (b.fill == 0 && size >= FileBuffer::BlockSize) {
        const int err = store_block(f, data, size, stored);
        put += stored;
        return err;
    }
    const std::size_t room = block_room(b);
    const std::size_t n = std::min(room - b.fill, size);
    std::memcpy(b.block.get() + b.fill, data, n);
    b.fill += n;
    put += n;
    if (b.fill < room) {
        return ErrNone;
    }
    const int err = store_block(f, b.block.get(), b.fill, stored);
    b.fill = 0;
    return err;
}

}  // namespace

FileBuffer::FileBuffer(Drive file_drive, bool protected_medium)
    : block(std::make_unique_for_overwrite<char[]>(BlockSize)),
      drive(std::move(file_drive)),
      write_protected(protected_medium) {}

std::int64_t buffer_pos(const FileBuffer& b) {
    switch (b.mode) {
        case FileBuffer::Mode::Reading:
            return b.start + static_cast<std::int64_t>(b.cursor);
        case FileBuffer::Mode::Writing:
            return b.start + static_cast<std::int64_t>(b.fill);
        default:
            return b.idle_pos;
    }
}

int buffer_flush(DosFileHost& f) {
    FileBuffer& b = f.buffer;
    std::int64_t pos = buffer_pos(b);
    int err = ErrNone;
    if (b.mode == FileBuffer::Mode::Writing && b.fill > 0) {
        std::size_t stored = 0;
        err = store_block(f, b.block.get(), b.fill, stored);
        pos = err == ErrNone ? pos : b.start;
    }
    settle(b, pos);
    return err;
}

int buffer_read(DosFileHost& f, char* data, std::size_t size, std::size_t& got) {
    FileBuffer& b = f.buffer;
    got = 0;
    if (b.mode == FileBuffer::Mode::Writing) {
        if (const int err = buffer_flush(f); err != ErrNone) {
            return err;
        }
    }
    if (b.mode == FileBuffer::Mode::Idle) {
        begin(b, FileBuffer::Mode::Reading);
    }
    int err = ErrNone;
    bool more = true;
    while (got < size && err == ErrNone && more) {
        got += take_ahead(b, data + got, size - got);
        if (got < size) {
            err = fetch(f, data, size, got, more);
        }
    }
    return err;
}

int buffer_write(DosFileHost& f, const char* data, std::size_t size, std::size_t& put) {
    FileBuffer& b = f.buffer;
    put = 0;
    if (b.write_protected) {
        return ErrWriteProtected;
    }
    if (b.reading_only) {
        return ErrAccessDenied;
    }
    if (b.mode == FileBuffer::Mode::Reading) {
        settle(b, buffer_pos(b));
    }
    if (b.mode == FileBuffer::Mode::Idle) {
        begin(b, FileBuffer::Mode::Writing);
    }
    const std::int64_t callstart = buffer_pos(b);
    int err = ErrNone;
    while (put < size && err == ErrNone) {
        err = place(f, data + put, size - put, put);
    }
    if (err != ErrNone) {
        // Only what reached the file counts as written, and writing goes on
        // (if at all) right after it.
        put = static_cast<std::size_t>(
            std::clamp<std::int64_t>(b.start - callstart, 0, static_cast<std::int64_t>(put)));
        settle(b, b.start);
    }
    return err;
}

int buffer_seek(DosFileHost& f, std::int64_t offset) {
    FileBuffer& b = f.buffer;
    if (offset < 0) {
        return ErrSeek;
    }
    // A move within the read-ahead keeps it.
    if (b.mode == FileBuffer::Mode::Reading && offset >= b.start &&
        offset <= b.start + static_cast<std::int64_t>(b.fill)) {
        b.cursor = static_cast<std::size_t>(offset - b.start);
        return ErrNone;
    }
    const int err = buffer_flush(f);
    b.idle_pos = offset;
    return err;
}

int buffer_size(DosFileHost& f, std::int64_t& size) {
    const FileBuffer& b = f.buffer;
    struct stat st {};
    if (fstat(f.fd, &st) != 0) {
        size = 0;
        return dos_error(errno, ErrDiskRead);
    }
    size = static_cast<std::int64_t>(st.st_size);
    if (b.mode == FileBuffer::Mode::Writing) {
        size = std::max(size, buffer_pos(b));
    }
    return ErrNone;
}

}  // namespace tandrel::platform
