#include <string>

#include "platform/consolestate.h"
#include "platform/platform.h"

void con_status(std::string_view text) {
    const ConsoleState& con = consolestate();
    if (!con.terminal) {
        consolecheckbreak();
        return;
    }
    // The old status goes first, so that a break noticed here writes its
    // "^C" on a clean line.
    if (!consoleemit("\r\x1b[K")) {
        program_halt(ErrDiskWrite);
    }
    consolecheckbreak();
    if (!text.empty() && !consoleemit(consolebytes(text) + '\r')) {
        program_halt(ErrDiskWrite);
    }
}
