#include "cut/cuttodisks.h"

#include <string>

#include "cut/diskcapacity.h"
#include "cut/diskreserve.h"
#include "cut/insertdisk.h"
#include "cut/nextpiece.h"
#include "cut/writepiece.h"
#include "dialogue/dialogue.h"
#include "pieces/pieceheader.h"
#include "pieces/piecesuffix.h"
#include "platform/platform.h"
#include "util/sourceparts.h"

namespace {

void announcedisk() {
    con_write("DISK N\xF8: ");
    con_writenum(DiskNumber);
    con_writeln();
}

/// The number of disks to have ready: sourcesize div capacity, plus 1.
void estimatedisks(std::int64_t sourcesize, std::int64_t capacity) {
    con_write("You need about ");
    con_writenum(sourcesize / capacity + 1);
    con_writeln(" empty disk(s)");
    con_writeln();
}

/// Ends the program when the whole source fits on the first disk.
void refuseonedisk(std::int64_t freebytes, std::int64_t sourcesize) {
    if (freebytes > sourcesize) {
        beep();
        con_writeln("File can be copied in 1 time; this is not our purpose!!!");
        con_writeln("Push <<ENTER>> to exit");
        con_readline();
        program_halt(0);
    }
}

/// Ends the program when a disk past the last piece number would be written.
void refusedisk100() {
    if (DiskNumber > MaxPieces) {
        beep();
        errorline("Sorry for your patience but you overreached the maximum number of disks!");
        con_writeln("Press <<ENTER>>");
        con_readline();
        program_halt(0);
    }
}

/// One piece per disk, the first disk already measured, until the source's last byte.
void writedisks(std::string_view sourcepath, std::int64_t sourcesize, std::int64_t freebytes) {
    std::int64_t firstbyte = 1;
    std::int64_t remaining = sourcesize;
    for (;;) {
        const std::int64_t piecelength = nextpiece(freebytes - DiskReserve, remaining);
        const std::int64_t lastbyte = firstbyte + piecelength - 1;
        refusedisk100();
        writepiece(std::string(1, DriveLetter) + ":\\" + SourceName + piecesuffix(DiskNumber),
                   sourcepath, firstbyte, lastbyte);
        remaining -= piecelength;
        ++DiskNumber;
        if (lastbyte == sourcesize) {
            return;
        }
        firstbyte = lastbyte + 1;
        stilltogo(remaining);
        tick();
        con_writeln();
        announcedisk();
        freebytes = insertnextdisk();
    }
}

}  // namespace

void cuttodisks(std::string_view sourcepath, std::int64_t sourcesize) {
    askdrive();
    const std::int64_t capacity = diskcapacity();
    if (capacity < 1) {
        return;
    }
    estimatedisks(sourcesize, capacity);
    prepareheader();
    DiskNumber = 1;
    announcedisk();
    const std::int64_t freebytes = insertfirstdisk();
    if (freebytes == -1) {
        return;
    }
    refuseonedisk(freebytes, sourcesize);
    writedisks(sourcepath, sourcesize, freebytes);
    tick();
    con_writeln("Successfull end of cutting...");
    con_writeln("Mark your disks with its disk n\xF8 AND with the original file name...");
    con_writeln("... and keep them together.");
}
