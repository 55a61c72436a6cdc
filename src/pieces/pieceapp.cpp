#include "pieces/pieceapp.h"

#include "dialogue/dialogue.h"
#include "pieces/copyprogress.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/program/program.h"
#include "util/probes.h"

namespace tandrel::pieces {

using namespace tandrel::util;
using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

/// The most bytes one read asks for; the buffer is one byte larger.
constexpr std::int64_t BlockSize = 8191;
/// How many blocks go by between two looks at the clock for the progress line.
constexpr int BlocksPerLook = 64;

/// A copy under way: the range's length and the bytes read from the source so far.
struct CopyState {
    std::int64_t length = 0;
    std::int64_t bytesread = 0;
    char buffer[BlockSize + 1] = {};
};

/// The beeps and the message, a line read and dropped, then exit code 0.
[[noreturn]] void fatalstop() {
    beep();
    beep();
    con_writeln("FATAL ERROR IN PIECEAPP");
    con_readline();
    program_halt(0);
}

/// Reads the next block into the buffer and returns how many of its bytes
/// belong to the range; `got` is what the read delivered.
std::int64_t readblock(DosFile& f, std::string_view name, CopyState& copy, std::int64_t& got) {
    iocheck(dos_blockread(f, copy.buffer, BlockSize, got), "read", name);
    copy.bytesread += got;
    if (copy.bytesread <= copy.length) {
        return got;
    }
    const std::int64_t inside = copy.length - (copy.bytesread - got);
    // A range whose last byte lies before its first one has nothing to write.
    return inside > 0 ? inside : 0;
}

/// Writes the first `count` bytes of the buffer. A medium that takes fewer
/// bytes than given is a disk write error, never a silent loss.
void writeblock(DosFile& f, std::string_view name, const CopyState& copy, std::int64_t count) {
    if (count == 0) {
        return;
    }
    std::int64_t done = 0;
    iocheck(dos_blockwrite(f, copy.buffer, count, done), "write", name);
    if (done != count) {
        runtime_error(ErrDiskWrite, "write", name);
    }
}

/// True when the loop has to stop after a block that delivered `got` bytes.
bool lastblock(const CopyState& copy, std::int64_t got) {
    return got < BlockSize || copy.bytesread > copy.length;
}

/// Moves the file to its end.
void seekend(DosFile& f, std::string_view name) {
    std::int64_t size = 0;
    iocheck(dos_size(f, size), "size", name);
    iocheck(dos_seek(f, size), "seek", name);
}

/// Opens the destination at its end, or creates it when it cannot be opened.
void opendestination(DosFile& f, std::string_view name) {
    if (canopen(name)) {
        iocheck(dos_open_readwrite(f, name, 1), "reset", name);
        seekend(f, name);
    } else {
        iocheck(dos_create(f, name, 1), "rewrite", name);
    }
}

/// Appends the range of the open source to the destination, leaving the source open.
void copyacross(DosFile& src, std::string_view source, std::int64_t firstbyte,
                std::string_view destination, CopyState& copy) {
    iocheck(dos_seek(src, firstbyte - 1), "seek", source);
    DosFile dst;
    opendestination(dst, destination);
    CopyProgress progress = startprogress(copy.length);
    std::int64_t got = 0;
    int blocks = 0;
    do {
        const std::int64_t count = readblock(src, source, copy, got);
        writeblock(dst, destination, copy, count);
        if (++blocks % BlocksPerLook == 0) {
            showprogress(progress, copy.bytesread);
        }
    } while (!lastblock(copy, got));
    endprogress(progress);
    iocheck(dos_close(dst), "close", destination);
}

/// Appends the range of the open file to its own end, one block at a time.
void copywithin(DosFile& f, std::string_view name, std::int64_t firstbyte, CopyState& copy) {
    CopyProgress progress = startprogress(copy.length);
    std::int64_t readpos = firstbyte - 1;
    std::int64_t got = 0;
    int blocks = 0;
    do {
        iocheck(dos_seek(f, readpos), "seek", name);
        const std::int64_t count = readblock(f, name, copy, got);
        readpos += got;
        seekend(f, name);
        writeblock(f, name, copy, count);
        if (++blocks % BlocksPerLook == 0) {
            showprogress(progress, copy.bytesread);
        }
    } while (!lastblock(copy, got));
    endprogress(progress);
    iocheck(dos_close(f), "close", name);
}

/// Ends the program with the fatal stop when the source holds fewer than `lastbyte` bytes.
void checkrange(DosFile& f, std::string_view name, std::int64_t lastbyte) {
    std::int64_t size = 0;
    iocheck(dos_size(f, size), "size", name);
    if (size < lastbyte) {
        fatalstop();
    }
}

}  // namespace

void pieceapp(std::string_view source, std::int64_t firstbyte, std::int64_t lastbyte,
              std::string_view destination) {
    const std::string_view src = source.substr(0, PathLimit);
    const std::string_view dst = destination.substr(0, PathLimit);
    CopyState copy;
    copy.length = lastbyte - firstbyte + 1;

    DosFile f;
    if (src == dst) {
        // Appending to its own end writes to the source too.
        iocheck(dos_open_readwrite(f, src, 1), "reset", src);
        checkrange(f, src, lastbyte);
        copywithin(f, src, firstbyte, copy);
        return;
    }
    iocheck(dos_open_read(f, src, 1), "reset", src);
    checkrange(f, src, lastbyte);
    copyacross(f, src, firstbyte, dst, copy);
    iocheck(dos_close(f), "close", src);
}

void pieceappfrom(DosFile& source, std::string_view sourcename, std::int64_t firstbyte,
                  std::int64_t lastbyte, std::string_view destination) {
    CopyState copy;
    copy.length = lastbyte - firstbyte + 1;
    checkrange(source, sourcename, lastbyte);
    copyacross(source, sourcename, firstbyte, destination.substr(0, PathLimit), copy);
}

}  // namespace tandrel::pieces
