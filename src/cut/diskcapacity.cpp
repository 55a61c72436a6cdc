/*
 * Reads a disk capacity in Mb and returns it as whole bytes, with 0 as the sign of a refused
 * answer.
 */
#include "cut/diskcapacity.h"

#include <cmath>

#include "dialogue/dialogue.h"
#include "platform/console/console.h"
#include "platform/program/program.h"

namespace tandrel::cut {

using namespace tandrel::dialogue;
using namespace tandrel::platform;

std::int64_t diskcapacity() {
    con_write("Max. capacity in Mb of used disks (1.44 = default =<<ENTER>>): ");
    double megabytes = 0;
    bool given = false;
    readnumber(megabytes, given);
    // Tested by value, not by given, so a typed 0 takes the default too.
    if (megabytes == 0) {
        megabytes = 1.39;
    }
    if (megabytes < 0) {
        con_writeln("This is no playing tool! Exit...");
        waitms(2000);
        program_halt(0);
    }
    // The default gives 1.39 * 1048576 = 1457520.64, rounded to 1457521.
    const std::int64_t bytes = std::llround(megabytes * 1048576);
    if (bytes < 1) {
        errorline("Error: the disk capacity must be at least 1 byte!");
        con_writeln("Press <<ENTER>>");
        con_readline();
        return 0;
    }
    return bytes;
}

}  // namespace tandrel::cut
