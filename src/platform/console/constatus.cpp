#include <string>

#include "platform/console/console.h"
#include "platform/console/consolestate.h"
#include "platform/console/terminal.h"

namespace tandrel::platform {

namespace {

/// The columns a status may take: one less than the terminal's width, so
/// that it never reaches the last column and wraps.
int status_columns() {
    int columns = ScreenBuffer::Columns;
    int rows = 0;
    terminal_size(columns, rows);
    return columns - 1;
}

}  // namespace

void con_status(std::string_view text) {
    ConsoleState& con = console_state();
    if (!con.terminal) {
        console_check_break();
        return;
    }
    // The old status goes first, so that a break noticed here writes its
    // "^C" on a clean line.
    if (!console_clear_status()) {
        console_failed();
    }
    console_attend();
    if (text.empty()) {
        return;
    }
    const std::string bytes = console_bytes(text);
    // Marked before it is drawn, so that a signal while it is drawn erases it.
    terminal_status(StatusLine::Shown);
    if (!console_emit(bytes.substr(0, con_fitbytes(bytes, status_columns())) + '\r')) {
        console_failed();
    }
    con.status = true;
}

}  // namespace tandrel::platform
