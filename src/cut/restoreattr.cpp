/*
 * Restores the source's attributes after a cut and reports the outcome; a failure is only
 * reported, and the program goes on.
 */
#include "cut/restoreattr.h"

#include <string>

#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace tandrel::cut {

using namespace tandrel::platform;

void restoreattr(std::string_view path) {
    // Takes no path: what to restore is remembered elsewhere, and `path` serves only the message
    // below.
    const int error = dos_restorefattr();
    if (error == 0) {
        con_writeln("Automatic reset of file settings succesfull (readonly again)");
        return;
    }
    con_write("doserror: ");
    con_writenum(error);
    con_writeln();
    con_writeln("Automatic reset of file settings failed...");
    con_writeln("Please make " + std::string(path) + " readonly MANUALLY if necessary!");
}

}  // namespace tandrel::cut
