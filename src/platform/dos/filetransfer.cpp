/*
 * Reads and writes an open file in whole records on top of the byte buffer, and moves or reports
 * its position in the same unit. Each call first checks that the file has a host side, then
 * converts the record count to bytes, lets the buffer do the transfer and converts the result
 * back. Reads that end inside a record step back, so the next call starts at a record boundary.
 */
#include "platform/dos/dos.h"
#include "platform/dos/doserror.h"
#include "platform/dos/filebuffer.h"
#include "platform/program/program.h"

namespace tandrel::platform {

namespace {

// A zero or negative count asks for no bytes, which keeps the conversion to an unsigned size from
// turning it into a huge one.
std::size_t record_bytes(const DosFileHost& f, std::int64_t count) {
    return count > 0 ? static_cast<std::size_t>(count) * static_cast<std::size_t>(f.record_size)
                     : 0;
}

/// Gives back the bytes of a record that was read only in part, so that the
/// position stays at a record boundary.
int unread(DosFileHost& f, std::size_t bytes) {
    // The bytes were just delivered, so the step back usually stays within the read-ahead and
    // keeps it.
    return bytes == 0 ? ErrNone
                      : buffer_seek(f, buffer_pos(f.buffer) - static_cast<std::int64_t>(bytes));
}

}  // namespace

int dos_blockread(DosFile& file, void* data, std::int64_t count, std::int64_t& done) {
    done = 0;
    if (!file.host) {
        return set_error(ErrInvalidHandle);
    }
    DosFileHost& f = *file.host;
    std::size_t got = 0;
    int err = buffer_read(f, static_cast<char*>(data), record_bytes(f, count), got);
    // With records of 128 bytes, 300 bytes read make 2 records, and the 44 left over are given
    // back below.
    done = static_cast<std::int64_t>(got / static_cast<std::size_t>(f.record_size));
    if (err == ErrNone) {
        err = unread(f, got % static_cast<std::size_t>(f.record_size));
    }
    return set_error(err);
}

int dos_blockwrite(DosFile& file, const void* data, std::int64_t count, std::int64_t& done) {
    done = 0;
    if (!file.host) {
        return set_error(ErrInvalidHandle);
    }
    DosFileHost& f = *file.host;
    std::size_t put = 0;
    const int err = buffer_write(f, static_cast<const char*>(data), record_bytes(f, count), put);
    // A record that was stored only in part is not counted.
    done = static_cast<std::int64_t>(put / static_cast<std::size_t>(f.record_size));
    return set_error(err);
}

int dos_read_record(DosFile& file, void* record) {
    if (!file.host) {
        return set_error(ErrInvalidHandle);
    }
    DosFileHost& f = *file.host;
    std::size_t got = 0;
    const int err = buffer_read(f, static_cast<char*>(record), record_bytes(f, 1), got);
    if (err != ErrNone) {
        return set_error(err);
    }
    // Without an error, a short read means the end of the file. Unlike a block read, which reports
    // a smaller count, a single record then fails with a read error.
    if (got < record_bytes(f, 1)) {
        unread(f, got);
        return set_error(ErrDiskRead);
    }
    return set_error(ErrNone);
}

int dos_write_record(DosFile& file, const void* record) {
    if (!file.host) {
        return set_error(ErrInvalidHandle);
    }
    DosFileHost& f = *file.host;
    std::size_t put = 0;
    return set_error(buffer_write(f, static_cast<const char*>(record), record_bytes(f, 1), put));
}

int dos_seek(DosFile& f, std::int64_t record) {
    if (!f.host) {
        return set_error(ErrInvalidHandle);
    }
    if (record < 0) {
        return set_error(ErrSeek);
    }
    return set_error(buffer_seek(*f.host, record * f.host->record_size));
}

int dos_position(DosFile& f, std::int64_t& record) {
    record = 0;
    if (!f.host) {
        return set_error(ErrInvalidHandle);
    }
    record = buffer_pos(f.host->buffer) / f.host->record_size;
    return set_error(ErrNone);
}

int dos_size(DosFile& f, std::int64_t& records) {
    records = 0;
    if (!f.host) {
        return set_error(ErrInvalidHandle);
    }
    std::int64_t bytes = 0;
    const int err = buffer_size(*f.host, bytes);
    // The size includes bytes still waiting in the buffer. If it cannot be found, the byte count
    // is 0 and so is the record count.
    records = bytes / f.host->record_size;
    return set_error(err);
}

}  // namespace tandrel::platform
