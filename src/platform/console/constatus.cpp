#include <string>

#include "platform/console/console.h"
#include "platform/console/consolestate.h"
#include "platform/console/terminal.h"

namespace tandrel::platform {

namespace {

/// The columns a status may take: one less than the terminal's width, so
/// that it never reaches the last column and wraps.
int statuscolumns() {
    int columns = ScreenBuffer::Columns;
    int rows = 0;
    terminal_size(columns, rows);
    return columns - 1;
}

}  // namespace

void con_status(std::string_view text) {
    ConsoleState& con = consolestate();
    if (!con.terminal) {
        consolecheckbreak();
        return;
    }
    // The old status goes first, so that a break noticed here writes its
    // "^C" on a clean line.
    if (!consoleclearstatus()) {
        consolefailed();
    }
    consoleattend();
    if (text.empty()) {
        return;
    }
    const std::string bytes = consolebytes(text);
    // Marked before it is drawn, so that a signal while it is drawn erases it.
    terminal_status(true);
    if (!consoleemit(bytes.substr(0, con_fitbytes(bytes, statuscolumns())) + '\r')) {
        consolefailed();
    }
    con.status = true;
}

}  // namespace tandrel::platform
