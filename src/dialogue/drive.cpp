// The drive of a disk cut or a disk paste: the program-wide drive and disk
// values, the drive prompt that sets them and the number of a drive letter.
#include "dialogue/dialogue.h"
#include "platform/console/console.h"

namespace tandrel::dialogue {

using namespace tandrel::platform;

char DriveLetter = ' ';
std::int16_t DriveNumber = -1;
std::uint16_t DiskNumber = 0;

namespace {

/// One question for the drive letter; sets DriveLetter and DriveNumber.
void read_drive() {
    con_write("Give letter of disk drive: ");
    const int key = con_readkey();
    if (key == KeyExtended) {
        DriveNumber = -1;
        DriveLetter = static_cast<char>(con_readkey());
        return;
    }
    DriveLetter = static_cast<char>(key);
    echo_key(key);
    con_writeln();
    DriveNumber = drivenum(DriveLetter);
}

}  // namespace

void askdrive() {
    read_drive();
    while (DriveNumber == -1) {
        con_writeln("ERROR: no drive letter given");
        con_writeln("Try again...");
        read_drive();
    }
}

std::int16_t drivenum(char letter) {
    if (letter >= 'A' && letter <= 'Z') {
        return static_cast<std::int16_t>(letter - 'A' + 1);
    }
    if (letter >= 'a' && letter <= 'z') {
        return static_cast<std::int16_t>(letter - 'a' + 1);
    }
    return -1;
}

}  // namespace tandrel::dialogue
