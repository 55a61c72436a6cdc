#include "cut/cuttodisks.h"

#include <algorithm>
#include <string>

#include "cut/diskcapacity.h"
#include "cut/diskreserve.h"
#include "cut/insertdisk.h"
#include "cut/nextpiece.h"
#include "cut/writepiece.h"
#include "dialogue/dialogue.h"
#include "pieces/pieceheader.h"
#include "pieces/piecesuffix.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/drives/drives.h"
#include "platform/program/program.h"
#include "util/pathfits.h"
#include "util/pathtext.h"
#include "util/sourceparts.h"

namespace tandrel::cut {

using namespace tandrel::pieces;
using namespace tandrel::util;
using namespace tandrel::dialogue;
using namespace tandrel::platform;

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

/// The largest piece file, header included, that the disk in the drive takes
/// in `freebytes`: what fits in them beside the file system's block map, and
/// no more than the largest file the drive holds.
std::int64_t largestpiecefile(std::int64_t freebytes) {
    const std::int64_t fit = dos_largestfit(DriveNumber, freebytes);
    const std::int64_t largest = dos_maxfilesize(DriveNumber);
    return largest >= 0 ? std::min(fit, largest) : fit;
}

/// The free bytes of the disk in the drive as far as one file can use them:
/// no more than its largest piece file, plus the bytes left free.
std::int64_t usablebytes(std::int64_t freebytes) {
    return std::min(freebytes, largestpiecefile(freebytes) - HeaderSize + DiskReserve);
}

/// The refusal when the disk cannot even hold a header and a byte.
bool piecefits(std::int64_t piecelength, std::int64_t freebytes) {
    if (piecelength >= 1) {
        return true;
    }
    errorline("Error: drive " + std::string(1, DriveLetter) + ": holds no file of more than " +
              numstr(largestpiecefile(freebytes)) + " bytes; no piece fits!");
    con_writeln("Press <<ENTER>>");
    con_readline();
    return false;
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

/// The path of the piece of disk `n`, in the root of the drive.
std::string diskpiece(int n) {
    return std::string(1, DriveLetter) + ":\\" + SourceName + piecesuffix(n);
}

/// One piece per disk, the first disk already measured, until the source's
/// last byte; false when the cut stopped before its end.
bool writedisks(HeldSource& source, std::int64_t sourcesize, std::int64_t freebytes) {
    std::int64_t firstbyte = 1;
    std::int64_t remaining = sourcesize;
    for (;;) {
        const std::int64_t room = usablebytes(freebytes) - DiskReserve;
        if (!piecefits(room, freebytes)) {
            return false;
        }
        const std::int64_t piecelength = nextpiece(room, remaining);
        const std::int64_t lastbyte = firstbyte + piecelength - 1;
        refusedisk100();
        if (!writepiece(diskpiece(DiskNumber), source, firstbyte, lastbyte)) {
            return false;
        }
        remaining -= piecelength;
        ++DiskNumber;
        if (lastbyte == sourcesize) {
            return true;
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

void cuttodisks(HeldSource& source, std::int64_t sourcesize) {
    askdrive();
    // Every piece name has the length of the first one.
    if (!pathfits(diskpiece(1))) {
        return;
    }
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
    refuseonedisk(usablebytes(freebytes), sourcesize);
    if (!writedisks(source, sourcesize, freebytes)) {
        return;
    }
    tick();
    con_writeln("Successfull end of cutting...");
    con_writeln("Mark your disks with its disk n\xF8 AND with the original file name...");
    con_writeln("... and keep them together.");
}

}  // namespace tandrel::cut
