/*
 * Deletes files, directly or after a question to the user. askdelete probes the path with canopen,
 * reads one key and leaves the deletion to deletefile, which opens and closes the file before
 * removing it. Errors after that open travel back in `failure`, apart from the result.
 */
#include "util/deletion.h"

#include <string>

#include "dialogue/dialogue.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "util/probes.h"

namespace tandrel::util {

using namespace tandrel::dialogue;
using namespace tandrel::platform;

bool deletefile(std::string_view name, Fault& failure) {
    DosFile f;
    if (dos_open_readwrite(f, name, 128) != 0) {
        con_writeln("Cannot find " + std::string(name) + " or it is readonly... delete failed!");
        return false;
    }
    // The file is closed before dos_remove is tried, and false is kept for a failed open alone.
    if (const int error = dos_close(f)) {
        failure = {0, Operation::Close, std::string(name), error};
    } else if (const int erased = dos_remove(name)) {
        failure = {0, Operation::Remove, std::string(name), erased};
    }
    return true;
}

void askdelete(std::string_view name, bool& answer, Fault& failure) {
    const std::string path(name.substr(0, PathLimit));
    answer = true;
    if (!canopen(path)) {
        return;
    }
    beep();
    con_write(path + " exists already! Delete now?: ");
    const int key = con_readkey();
    echo_key(key);
    con_writeln();
    // Only J or Y, in either case, agrees to the deletion; another key keeps the file and makes
    // answer false.
    if (key != 'J' && key != 'Y' && key != 'j' && key != 'y') {
        answer = false;
        return;
    }
    if (!deletefile(path, failure)) {
        con_writeln("Could not delete " + path);
    }
}

}  // namespace tandrel::util
