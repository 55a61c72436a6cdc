#pragma once
// The buffer of an open file: one fixed block that holds either bytes read
// ahead or bytes waiting to be written, so that few system calls are made.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/dos/dos.h"
#include "platform/drives/drivetable.h"

namespace tandrel::platform {

struct DosFileHost;

struct FileBuffer {
    /// Bytes of the block, allocated once when the file is opened. Larger
    /// blocks fall out of the processor's cache and copy more slowly.
    static constexpr std::size_t BlockSize = 64 * 1024;
    /// Bytes of the first read after a seek or a write: a little more than a
    /// block of the copier, so that reading back and forth in one file does
    /// not fetch whole blocks only to drop them.
    static constexpr std::size_t FirstRead = 16 * 1024;
    enum class Mode { Idle, Reading, Writing };

    FileBuffer(Drive file_drive, bool protected_medium);

    std::unique_ptr<char[]> block;
    Mode mode = Mode::Idle;
    std::int64_t start = 0;     ///< file offset of block[0]
    std::size_t fill = 0;       ///< bytes read ahead, or waiting to be written
    std::size_t cursor = 0;     ///< the next read-ahead byte to deliver
    std::int64_t idle_pos = 0;  ///< the position while neither reading nor writing
    Drive drive;                ///< the file's drive: removable or not
    bool write_protected;       ///< open for reading only, on a protected medium
    bool reading_only = false;  ///< opened for reading only on purpose
    bool written = false;       ///< bytes were written since the file was opened
    std::string created_in;     ///< host directory of a file this open created, else empty
    bool streaming = false;     ///< reading on after a first read: whole blocks
};

/// The position in bytes where the next read or write takes place.
std::int64_t buffer_pos(const FileBuffer& buffer);
/// Writes out the bytes that wait and drops the read-ahead.
int buffer_flush(DosFileHost& f);
/// Reads up to `size` bytes at the position; `got` is less only at the end of the file.
int buffer_read(DosFileHost& f, char* data, std::size_t size, std::size_t& got);
/// Writes `size` bytes at the position; `put` tells how many of them were
/// taken. A write that fails also reports bytes of earlier calls that were
/// still waiting and are lost.
int buffer_write(DosFileHost& f, const char* data, std::size_t size, std::size_t& put);
/// Moves the position to a byte offset.
int buffer_seek(DosFileHost& f, std::int64_t offset);
/// The file's size in bytes, the bytes that wait to be written included.
int buffer_size(DosFileHost& f, std::int64_t& size);

/// The host side of an open file: its descriptor, records and buffer.
struct DosFileHost {
    DosFileHost(int filefd, int records, std::string dospath, FileBuffer filebuffer)
        : fd(filefd),
          record_size(records),
          name(std::move(dospath)),
          buffer(std::move(filebuffer)) {}

    int fd;
    int record_size;        ///< bytes of a record, at least 1
    std::string name;       ///< the DOS path it was opened by
    std::string host_path;  ///< the host file that path led to when it was opened
    FileBuffer buffer;
};

/// The position of an open file in whole records (0-based).
int dos_position(DosFile& f, std::int64_t& record);

}  // namespace tandrel::platform
