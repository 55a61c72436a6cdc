#include "paste/preparetarget.h"

#include "dialogue/dialogue.h"
#include "platform/platform.h"
#include "util/pathtext.h"
#include "util/probes.h"
#include "util/sourceparts.h"

namespace {

/// The user keeps the existing file: nothing has been written, the program ends.
[[noreturn]] void keptexisting(const PasteState& state) {
    beep();
    con_writeln("Move first (already existing) " + state.rebuiltpath.str() + "!!");
    con_writeln("<<ENTER>> to exit program...");
    con_readline();
    program_halt(0);
}

}  // namespace

void preparetarget(PasteState& state) {
    state.rebuiltpath = state.destdir + "\\" + state.bigname;
    bool clear = false;
    askdelete(state.rebuiltpath, clear);
    if (!clear) {
        keptexisting(state);
    }
    splitpath(state.rebuiltpath, SourceDir, SourceName, SourceExt);
}
