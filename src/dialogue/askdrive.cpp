/*
 * Asks for a drive letter by single key presses and repeats until drivenum accepts one. The answer
 * is left in the shared DriveLetter and DriveNumber, where -1 keeps the loop going.
 */
#include "dialogue/dialogue.h"
#include "dialogue/echokey.h"
#include "platform/console/console.h"

namespace tandrel::dialogue {

using namespace tandrel::platform;

namespace {

/// One question for the drive letter; sets DriveLetter and DriveNumber.
void readdrive() {
    con_write("Give letter of disk drive: ");
    const int key = con_readkey();
    if (key == KeyExtended) {
        DriveNumber = -1;
        // An extended key arrives as two reads; the second must be consumed here or it would
        // answer the next question.
        DriveLetter = static_cast<char>(con_readkey());
        return;
    }
    DriveLetter = static_cast<char>(key);
    echokey(key);
    con_writeln();
    DriveNumber = drivenum(DriveLetter);
}

}  // namespace

void askdrive() {
    readdrive();
    while (DriveNumber == -1) {
        con_writeln("ERROR: no drive letter given");
        con_writeln("Try again...");
        readdrive();
    }
}

}  // namespace tandrel::dialogue
