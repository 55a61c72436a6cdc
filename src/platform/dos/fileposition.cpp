/*
 * Moves and reports the position of an open file and its size in whole records, while the buffer
 * below counts bytes.
 */
#include "platform/dos/dos.h"
#include "platform/dos/doserror.h"
#include "platform/dos/filebuffer.h"
#include "platform/program/program.h"

namespace tandrel::platform {

int dos_seek(DosFile& f, std::int64_t record) {
    if (!f.host) {
        return seterror(ErrInvalidHandle);
    }
    if (record < 0) {
        return seterror(ErrSeek);
    }
    // With records of 128 bytes, record 3 starts at byte 384.
    return seterror(bufferseek(*f.host, record * f.host->recsize));
}

int dos_position(DosFile& f, std::int64_t& record) {
    record = 0;
    if (!f.host) {
        return seterror(ErrInvalidHandle);
    }
    // The division rounds down: byte 300 with records of 128 bytes is in record 2.
    record = bufferpos(f.host->buffer) / f.host->recsize;
    return seterror(ErrNone);
}

int dos_size(DosFile& f, std::int64_t& records) {
    records = 0;
    if (!f.host) {
        return seterror(ErrInvalidHandle);
    }
    std::int64_t bytes = 0;
    const int err = buffersize(*f.host, bytes);
    records = bytes / f.host->recsize;
    return seterror(err);
}

}  // namespace tandrel::platform
