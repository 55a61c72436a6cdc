/*
 * Creates the console's one state on first use and sets it up: raw input first, then whether
 * output is on the terminal too, and last the first picture of the screen.
 */
#include "platform/console/console.h"
#include "platform/console/consolestate.h"
#include "platform/console/terminal.h"

namespace tandrel::platform {

ConsoleState& console_state() {
    static ConsoleState state;
    return state;
}

void con_init() {
    ConsoleState& con = console_state();
    if (con.initialised) {
        return;
    }
    con.initialised = true;
    con.terminal = terminal_setup();
    con.screen = con.terminal && terminal_screen();
    int columns = 0;
    int rows = 0;
    // A 79x25 window gets the message from console_refresh; when the size cannot be read, the rows
    // are written as if they fit.
    if (con.screen && terminal_size(columns, rows) &&
        (columns < ScreenBuffer::Columns || rows < ScreenBuffer::Rows)) {
        console_refresh();
    } else if (con.screen && !console_emit(screen_rows())) {
        // The record's cursor starts top left, where this puts the terminal's.
        console_failed();
    }
}

bool con_isterminal() {
    return console_state().terminal;
}

}  // namespace tandrel::platform
