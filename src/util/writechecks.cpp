/*
 * Checks a path's length against PathLimit and a drive's free bytes against a required amount,
 * reporting on the console. On refusal both functions print the reason, block until a line is read
 * and return false; neither ends the program, so the caller must act on the result.
 */
#include "util/writechecks.h"

#include "dialogue/dialogue.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/drives/drives.h"
#include "util/pathtext.h"

namespace tandrel::util {

using namespace tandrel::dialogue;
using namespace tandrel::platform;

bool path_fits(std::string_view path) {
    // A path of exactly PathLimit characters still passes.
    if (path.size() <= PathLimit) {
        return true;
    }
    errorline("Error: path too long (more than " + numstr(PathLimit) + " characters):");
    con_writeln(path);
    con_writeln("Choose a shorter name or directory!");
    con_writeln("Press <<ENTER>>");
    con_readline();
    return false;
}

bool check_free_space(std::string_view destination, std::int64_t needed) {
    // An empty destination is the source's own directory given as a bare
    // name, which lies on the current drive.
    const int drive = destination.empty() ? 0 : drivenum(destination.front());
    const std::int64_t freebytes = dos_diskfree(drive);
    con_write("Checking free size... ");
    con_writenum(freebytes);
    // Free space equal to `needed` is enough; the caller must include any overhead in that figure.
    if (freebytes >= needed) {
        con_writeln(" ok");
        return true;
    }
    con_writeln(" ERROR!");
    con_writeln("Not enough diskspace available to continue operation!");
    con_write("You need ");
    con_writenum(needed);
    con_writeln(" bytes free on specified drive.");
    con_writeln("Push <<ENTER>> to exit program and make space free!");
    con_readline();
    return false;
}

}  // namespace tandrel::util
