#include <algorithm>

#include "platform/console/consolestate.h"
#include "platform/console/terminal.h"

namespace tandrel::platform {

namespace {

/// Ctrl+Z: the program stops as a job with the terminal given back; when
/// the shell continues it, the screen is drawn again.
void suspend(ConsoleState& con) {
    std::erase(con.input, '\x1a');
    consoleclearstatus();
    terminal_stop();
}

}  // namespace

void consoleattend() {
    consolecheckbreak();
    ConsoleState& con = consolestate();
    if (!con.terminal) {
        return;
    }
    if (con.input.find('\x1a') != std::string::npos) {
        suspend(con);
    }
    if (terminal_takerefresh()) {
        consolerefresh();
    }
}

}  // namespace tandrel::platform
