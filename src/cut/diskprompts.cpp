/*
 * Handles the user's side of a cut to disks: the stated capacity, then a prompt for each disk
 * until one is accepted. The capacity serves cuttodisks only for its estimate of the disk count;
 * the size of each piece comes from the free bytes that the insert functions measure and return.
 * DriveNumber and DriveLetter must name the chosen drive before a disk is asked for.
 */
#include "cut/diskprompts.h"

#include <cmath>
#include <string>

#include "dialogue/dialogue.h"
#include "dialogue/halt.h"
#include "pieces/cutplan.h"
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
bool disk_accepted(std::int64_t freebytes) {
    // The free space must exceed the reserve, as a disk with exactly that much has no byte left
    // for data.
    if (freebytes <= pieces::DiskReserve) {
        beep();
        con_writeln("Please use other disk or remove file(s)!! This one is too full.");
        return false;
    }
    Fault failure;
    const Protection protection = WriteProtect(DriveLetter, failure);
    // Checked before protection is looked at, because a failed probe gives no answer to act on.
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

/// A disk prompt, answered by a line typed after it was shown: on a terminal
/// the keys pressed before (an impatient ENTER while a disk was written) are
/// dropped, so that only the user's ENTER after a swap answers it.
void disk_prompt(std::string_view prompt) {
    con_droptypeahead();
    con_write(prompt);
    con_readline();
}

}  // namespace

std::int64_t disk_capacity() {
    con_write("Max. capacity in Mb of used disks (1.44 = default =<<ENTER>>): ");
    double megabytes = 0;
    bool given = false;
    readnumber(megabytes, given);
    if (megabytes == 0) {
        megabytes = 1.39;
    }
    if (megabytes < 0) {
        con_writeln("This is no playing tool! Exit...");
        waitms(2000);
        program_halt(0);
    }
    // Rounding comes before the test, so a tiny answer such as 0.0000004 (about 0.42 bytes)
    // becomes 0 and is refused.
    const std::int64_t bytes = std::llround(megabytes * 1048576);
    if (bytes < 1) {
        errorline("Error: the disk capacity must be at least 1 byte!");
        con_writeln("Press <<ENTER>>");
        con_readline();
        return 0;
    }
    return bytes;
}

std::int64_t insert_first_disk() {
    for (;;) {
        disk_prompt("Insert new disk and push <<ENTER>>");
        const std::int64_t freebytes = dos_diskfree(DriveNumber);
        if (freebytes == -1) {
            beep();
            con_writeln("ERROR: drive invalid...");
            con_writeln("Press <<ENTER>> to exit");
            con_readline();
            // No piece has been written yet, so cuttodisks can simply return on -1.
            return -1;
        }
        con_write("Number of bytes free on drive " + std::string(1, DriveLetter) + ": ");
        con_writenum(freebytes);
        con_writeln();
        if (disk_accepted(freebytes)) {
            return freebytes;
        }
    }
}

std::int64_t insert_next_disk() {
    for (;;) {
        disk_prompt("Insert new disk and <<ENTER>>");
        const std::int64_t freebytes = dos_diskfree(DriveNumber);
        con_write("bytes free on disk drive: ");
        con_writenum(freebytes);
        con_writeln();
        // Unlike for the first disk, -1 has no exit of its own here: it falls under the reserve,
        // and the prompt comes again with the earlier pieces kept.
        if (disk_accepted(freebytes)) {
            return freebytes;
        }
    }
}

}  // namespace tandrel::cut
