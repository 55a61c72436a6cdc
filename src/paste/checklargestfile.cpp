/*
 * Ends the program after a message and ENTER when the big file exceeds the largest file its
 * destination drive can hold.
 */
#include "paste/checklargestfile.h"

#include "dialogue/dialogue.h"
#include "platform/console/console.h"
#include "platform/drives/drives.h"
#include "platform/program/program.h"
#include "util/pathtext.h"

namespace tandrel::paste {

using namespace tandrel::util;
using namespace tandrel::dialogue;
using namespace tandrel::platform;

void checklargestfile(std::string_view destination, std::int64_t bigsize) {
    // front() needs a path that is not empty.
    const std::int64_t largestfile = dos_maxfilesize(drivenum(destination.front()));
    // A negative limit lets the paste go on without a comparison; a file of exactly the limit
    // still fits.
    if (largestfile < 0 || bigsize <= largestfile) {
        return;
    }
    errorline("Error: the big file of " + numstr(bigsize) +
              " bytes does not fit on specified drive!");
    con_writeln("The largest file there holds " + numstr(largestfile) + " bytes.");
    con_writeln("Push <<ENTER>> to exit program and choose another drive!");
    con_readline();
    program_halt(0);
}

}  // namespace tandrel::paste
