/*
 * Prompts for a disk, reads the free bytes of DriveNumber and repeats until the disk passes the
 * checks for space and write protection. Both prompts share those checks, and rely on askdrive
 * having set DriveNumber and DriveLetter beforehand. The free bytes returned still include the
 * reserve.
 */
#include "cut/insertdisk.h"

#include <string>

#include "cut/diskreserve.h"
#include "dialogue/dialogue.h"
#include "dialogue/halt.h"
#include "platform/console/console.h"
#include "platform/drives/drives.h"
#include "platform/program/program.h"
#include "util/probes.h"

namespace tandrel::cut {

using namespace tandrel::util;
using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

/// A disk too full or write-protected is refused with its message.
bool diskusable(std::int64_t freebytes) {
    // With a reserve of 50, a disk with 50 bytes free is refused and one with 51 is taken. Testing
    // space first means a full disk is never probed for write protection.
    if (freebytes <= DiskReserve) {
        beep();
        con_writeln("Please use other disk or remove file(s)!! This one is too full.");
        return false;
    }
    Fault failure;
    const Protection protection = WriteProtect(DriveLetter, failure);
    // The probe's own failure must be ruled out before its result is used; check ends the program
    // on one.
    check(failure);
    if (protection == Protection::NoLetter) {
        program_halt(0);
    }
    if (protection == Protection::Protected) {
        errorline("Disk(ette) is write-protected!");
        con_writeln("Try again...");
        return false;
    }
    return true;
}

}  // namespace

std::int64_t insertfirstdisk() {
    for (;;) {
        con_write("Insert new disk and push <<ENTER>>");
        con_readline();
        const std::int64_t freebytes = dos_diskfree(DriveNumber);
        // Must come before diskusable, which would take -1 for a full disk and keep asking.
        if (freebytes == -1) {
            beep();
            con_writeln("ERROR: drive invalid...");
            con_writeln("Press <<ENTER>> to exit");
            con_readline();
            return -1;
        }
        con_write("Number of bytes free on drive " + std::string(1, DriveLetter) + ": ");
        con_writenum(freebytes);
        con_writeln();
        if (diskusable(freebytes)) {
            return freebytes;
        }
    }
}

std::int64_t insertnextdisk() {
    for (;;) {
        con_write("Insert new disk and <<ENTER>>");
        con_readline();
        const std::int64_t freebytes = dos_diskfree(DriveNumber);
        con_write("bytes free on disk drive: ");
        con_writenum(freebytes);
        con_writeln();
        // There is no separate way out for -1 here: it lies below the reserve, so the disk is
        // refused and the question repeats.
        if (diskusable(freebytes)) {
            return freebytes;
        }
    }
}

}  // namespace tandrel::cut
