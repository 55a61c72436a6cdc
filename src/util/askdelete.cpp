/*
 * Asks the user before an existing file is deleted to make way for a new one of that name.
 */
#include <string>

#include "dialogue/dialogue.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "util/probes.h"

namespace tandrel::util {

using namespace tandrel::dialogue;
using namespace tandrel::platform;

void askdelete(std::string_view name, bool& answer, Fault& failure) {
    // The probe, the question and the deletion all use this one cut path, so they concern the same
    // file.
    const std::string path(name.substr(0, PathLimit));
    answer = true;
    // answer is already true here, so a path that fails the check open returns without a question.
    if (!canopen(path)) {
        return;
    }
    beep();
    con_write(path + " exists already! Delete now?: ");
    const int key = con_readkey();
    echo_key(key);
    con_writeln();
    if (key != 'J' && key != 'Y' && key != 'j' && key != 'y') {
        answer = false;
        return;
    }
    if (!deletefile(path, failure)) {
        con_writeln("Could not delete " + path);
    }
}

}  // namespace tandrel::util
