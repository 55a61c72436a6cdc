/*
 * Ends a paste that stopped partway: it announces the failure, deletes the incomplete rebuilt
 * file, asks the user to verify that, and halts after ENTER.
 */
#include "paste/abortpaste.h"

#include "dialogue/dialogue.h"
#include "dialogue/halt.h"
#include "platform/console/console.h"
#include "platform/program/program.h"
#include "util/probes.h"

namespace tandrel::paste {

using namespace tandrel::util;
using namespace tandrel::dialogue;
using namespace tandrel::platform;

void abortpaste(const PasteState& state) {
    const std::string& path = state.rebuiltpath.str();
    con_writeln("Abnormal end of pasting...");
    doublebeep();
    con_textcolor(Red);
    con_writeln("Attention:");
    con_writeln("Not all disks are pasted...");
    con_writeln("... auto deleting of uncomplete file " + path + "!! ...");
    Fault failure;
    const bool deleted = deletefile(path, failure);
    // deletefile answers in two ways, and `failure` goes to check before the returned flag picks a
    // message.
    check(failure);
    if (deleted) {
        con_writeln("file should be auto-deleted succesfully");
    } else {
        con_writeln("auto-deletion probably failed!!");
    }
    // Written after either outcome, because even the good message only says that the file should
    // be gone.
    con_writeln("PLEASE CHECK IF THE UNCOMPLETE FILE " + path + " HAS");
    con_writeln("BEEN DELETED, IF NOT DELETED, DO IT YOURSELF...");
    con_writeln("... !!!PAY ATTENTION NOT TO DOUBLE CLICK ON THE FILE!!!...");
    con_writeln("... BECAUSE OTHERWISE YOUR SYSTEM WILL POSSIBLY HANG.");
    // Ends the red that was set before "Attention:".
    con_normvideo();
    con_write("Push <<Enter>> to exit");
    con_readline();
    program_halt(0);
}

}  // namespace tandrel::paste
