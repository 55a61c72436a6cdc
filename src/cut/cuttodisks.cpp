#include "cut/cuttodisks.h"

#include <algorithm>
#include <string>

#include "cut/diskprompts.h"
#include "cut/writepiece.h"
#include "dialogue/dialogue.h"
#include "pieces/cutplan.h"
#include "pieces/pieceheader.h"
#include "pieces/piecesuffix.h"
#include "pieces/piecewrite.h"
#include "platform/console/console.h"
#include "platform/drives/drives.h"
#include "platform/program/program.h"
#include "util/pathtext.h"
#include "util/sourceparts.h"
#include "util/writechecks.h"

namespace tandrel::cut {

using namespace tandrel::pieces;
using namespace tandrel::util;
using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

void announce_disk() {
    con_write("DISK N\xF8: ");
    con_writenum(DiskNumber);
    con_writeln();
}

/// The number of disks to have ready: sourcesize div capacity, plus 1.
void estimate_disks(std::int64_t sourcesize, std::int64_t capacity) {
    con_write("You need about ");
    con_writenum(sourcesize / capacity + 1);
    con_writeln(" empty disk(s)");
    con_writeln();
}

/// What the disk in the drive, with `freebytes` free, takes of one piece:
/// its data bytes (the room) and its free bytes as far as that piece can
/// use them (the usable bytes, the reserve included).
struct DiskRoom {
    std::int64_t room = 0;
    std::int64_t usable = 0;
};
DiskRoom disk_room(std::int64_t freebytes) {
    const std::int64_t fit = dos_largest_fit(DriveNumber, freebytes);
    const std::int64_t largest_file = dos_max_file_size(DriveNumber);
    return {disk_piece_room(freebytes, fit, largest_file),
            disk_usable(freebytes, fit, largest_file)};
}

/// The refusal when the disk cannot even hold a header and a byte. A disk
/// asked for has more than the reserve free, so only the largest file it
/// holds keeps the room below 1 byte.
bool piece_fits(std::int64_t room) {
    if (room >= 1) {
        return true;
    }
    errorline("Error: drive " + std::string(1, DriveLetter) + ": holds no file of more than " +
              numstr(std::max<std::int64_t>(0, room + HeaderBytes)) + " bytes; no piece fits!");
    con_writeln("Press <<ENTER>>");
    con_readline();
    return false;
}

/// Ends the program when the whole source fits on the first disk.
void refuse_one_disk(std::int64_t usable, std::int64_t sourcesize) {
    if (usable > sourcesize) {
        beep();
        con_writeln("File can be copied in 1 time; this is not our purpose!!!");
        con_writeln("Push <<ENTER>> to exit");
        con_readline();
        program_halt(0);
    }
}

/// Ends the program when a disk past the last piece number would be written.
void refuse_disk_100() {
    if (DiskNumber > MaxPieces) {
        beep();
        errorline("Sorry for your patience but you overreached the maximum number of disks!");
        con_writeln("Press <<ENTER>>");
        con_readline();
        program_halt(0);
    }
}

/// The path of the piece of disk `number`, in the root of the drive.
std::string disk_piece(int number) {
    return std::string(1, DriveLetter) + ":\\" + SourceName + piecesuffix(number);
}

/// One piece per disk, the first disk already measured, until the source's
/// last byte.
Step write_disks(HeldSource& source, std::int64_t sourcesize, std::int64_t freebytes) {
    std::int64_t firstbyte = 1;
    std::int64_t remaining = sourcesize;
    for (;;) {
        const std::int64_t room = disk_room(freebytes).room;
        if (!piece_fits(room)) {
            return Step::Stopped;
        }
        const Last last = room >= remaining ? Last::Yes : Last::No;
        const std::int64_t piecelength = last == Last::Yes ? remaining : room;
        const std::int64_t lastbyte = firstbyte + piecelength - 1;
        refuse_disk_100();
        if (write_piece(disk_piece(DiskNumber), source, firstbyte, lastbyte, last) ==
            Step::Stopped) {
            return Step::Stopped;
        }
        remaining -= piecelength;
        ++DiskNumber;
        if (last == Last::Yes) {
            return Step::Done;
        }
        firstbyte = lastbyte + 1;
        still_to_go(remaining);
        tick();
        con_writeln();
        announce_disk();
        freebytes = insert_next_disk();
    }
}

}  // namespace

void cuttodisks(HeldSource& source, std::int64_t sourcesize) {
    askdrive();
    // Every piece name has the length of the first one.
    if (!not_on_drive(source, DriveNumber, DriveLetter) || !path_fits(disk_piece(1))) {
        return;
    }
    const std::int64_t capacity = disk_capacity();
    if (capacity < 1) {
        return;
    }
    estimate_disks(sourcesize, capacity);
    PieceHeader = piece_header(Last::No);
    DiskNumber = 1;
    announce_disk();
    const std::int64_t freebytes = insert_first_disk();
    if (freebytes == -1) {
        return;
    }
    refuse_one_disk(disk_room(freebytes).usable, sourcesize);
    if (write_disks(source, sourcesize, freebytes) == Step::Stopped) {
        return;
    }
    tick();
    con_writeln("Successfull end of cutting...");
    con_writeln("Mark your disks with its disk n\xF8 AND with the original file name...");
    con_writeln("... and keep them together.");
}

}  // namespace tandrel::cut
