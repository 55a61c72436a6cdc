/*
 * Lets the user choose the directory for the rebuilt file and repeats the question, with a beep,
 * until isdir accepts the answer or the answer is empty.
 */
#include "paste/askdestdir.h"

#include "browser/choose.h"
#include "dialogue/dialogue.h"
#include "platform/console/console.h"
#include "util/completepath.h"
#include "util/probes.h"

namespace tandrel::paste {

using namespace tandrel::browser;
using namespace tandrel::util;
using namespace tandrel::dialogue;
using namespace tandrel::platform;

void askdestdir(PasteState& state) {
    for (;;) {
        title("Choose way of input of destination directory");
        // The name is shown here, so askbigname has to run first.
        con_writeln("The file " + state.bigname + " will be put in it");
        con_writeln("(... and check if enough disk space left)");
        state.destdir = completepath(choosedir(""));
        // Tested before isdir, so that cancelling leaves the loop instead of counting as a missing
        // directory.
        if (state.destdir.empty()) {
            con_write("No destination given, exit...");
            state.stop = true;
            return;
        }
        if (isdir(state.destdir)) {
            return;
        }
        beep();
        con_writeln("Dir does not exist! Retry...");
    }
}

}  // namespace tandrel::paste
