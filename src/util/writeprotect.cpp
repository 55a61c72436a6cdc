#include <string>

#include "dialogue/dialogue.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "util/deletion.h"
#include "util/probes.h"

namespace tandrel::util {

using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

bool is_drive_letter(char letter) {
    return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

/// Creates and closes the probe file; false when either fails.
bool create_probe(const std::string& probe) {
    DosFile f;
    // A symbolic link planted under the probe's name is not followed: its
    // target is left alone and the drive counts as protected.
    if (dos_create(f, probe, 128, Links::Refuse) != 0) {
        return false;
    }
    return dos_close(f) == 0;
}

}  // namespace

Protection WriteProtect(char letter, Fault& failure) {
    if (!is_drive_letter(letter)) {
        errorline("Fatal error in WriteProtect; no drive LETTER given");
        con_write("Hit <<ENTER>> to exit...");
        con_readline();
        return Protection::NoLetter;
    }
    const std::string probe = std::string(1, letter) + ":\\deleteme.tmp";
    if (!create_probe(probe)) {
        return Protection::Protected;
    }
    if (!deletefile(probe, failure)) {
        con_writeln("could not delete " + probe);
    }
    return Protection::Writable;
}

}  // namespace tandrel::util
