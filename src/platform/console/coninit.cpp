#include "platform/console/console.h"
#include "platform/console/consolestate.h"
#include "platform/console/terminal.h"

namespace tandrel::platform {

ConsoleState& consolestate() {
    static ConsoleState state;
    return state;
}

void con_init() {
    ConsoleState& con = consolestate();
    if (con.initialised) {
        return;
    }
    con.initialised = true;
    con.terminal = terminal_setup();
    con.screen = con.terminal && terminal_screen();
    int columns = 0;
    int rows = 0;
    if (con.screen && terminal_size(columns, rows) &&
        (columns < ScreenBuffer::Columns || rows < ScreenBuffer::Rows)) {
        consolerefresh();
    } else if (con.screen && !consoleemit(screenrows())) {
        // The record's cursor starts top left, where this puts the terminal's.
        consolefailed();
    }
}

bool con_isterminal() {
    return consolestate().terminal;
}

}  // namespace tandrel::platform
