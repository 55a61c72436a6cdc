#include "platform/dos/dos.h"
#include "platform/dos/doserror.h"
#include "platform/dos/filebuffer.h"
#include "platform/program/program.h"

namespace tandrel::platform {

namespace {

std::size_t recordbytes(const DosFileHost& f, std::int64_t count) {
    return count > 0 ? static_cast<std::size_t>(count) * static_cast<std::size_t>(f.recsize) : 0;
}

/// Gives back the bytes of a record that was read only in part, so that the
/// position stays at a record boundary.
int unread(DosFileHost& f, std::size_t bytes) {
    return bytes == 0 ? ErrNone
                      : bufferseek(f, bufferpos(f.buffer) - static_cast<std::int64_t>(bytes));
}

}  // namespace

int dos_blockread(DosFile& file, void* data, std::int64_t count, std::int64_t& done) {
    done = 0;
    if (!file.host) {
        return seterror(ErrInvalidHandle);
    }
    DosFileHost& f = *file.host;
    std::size_t got = 0;
    int err = bufferread(f, static_cast<char*>(data), recordbytes(f, count), got);
    done = static_cast<std::int64_t>(got / static_cast<std::size_t>(f.recsize));
    if (err == ErrNone) {
        err = unread(f, got % static_cast<std::size_t>(f.recsize));
    }
    return seterror(err);
}

int dos_blockwrite(DosFile& file, const void* data, std::int64_t count, std::int64_t& done) {
    done = 0;
    if (!file.host) {
        return seterror(ErrInvalidHandle);
    }
    DosFileHost& f = *file.host;
    std::size_t put = 0;
    const int err = bufferwrite(f, static_cast<const char*>(data), recordbytes(f, count), put);
    done = static_cast<std::int64_t>(put / static_cast<std::size_t>(f.recsize));
    return seterror(err);
}

int dos_readrecord(DosFile& file, void* record) {
    if (!file.host) {
        return seterror(ErrInvalidHandle);
    }
    DosFileHost& f = *file.host;
    std::size_t got = 0;
    const int err = bufferread(f, static_cast<char*>(record), recordbytes(f, 1), got);
    if (err != ErrNone) {
        return seterror(err);
    }
    if (got < recordbytes(f, 1)) {
        unread(f, got);
        return seterror(ErrDiskRead);
    }
    return seterror(ErrNone);
}

int dos_writerecord(DosFile& file, const void* record) {
    if (!file.host) {
        return seterror(ErrInvalidHandle);
    }
    DosFileHost& f = *file.host;
    std::size_t put = 0;
    return seterror(bufferwrite(f, static_cast<const char*>(record), recordbytes(f, 1), put));
}

}  // namespace tandrel::platform
