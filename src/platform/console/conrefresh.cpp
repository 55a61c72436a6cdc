#include <string>

#include "platform/console/consolestate.h"
#include "platform/console/terminal.h"

namespace tandrel::platform {

namespace {

/// What a terminal too small for the screens shows instead, in lines short
/// enough for a small window.
std::string toosmall(int columns, int rows) {
    return "\x1b[r\x1b[0m\x1b[2J\x1b[H"
           "Window too small!\n"
           "Tandrel needs 80x25,\n"
           "this one is " +
           std::to_string(columns) + "x" + std::to_string(rows) +
           ".\n"
           "Please enlarge it.\n";
}

bool largeenough(int& columns, int& rows) {
    return !terminal_size(columns, rows) ||
           (columns >= ScreenBuffer::Columns && rows >= ScreenBuffer::Rows);
}

}  // namespace

void consolerefresh() {
    ConsoleState& con = consolestate();
    if (!con.terminal || !con.screen) {
        return;
    }
    int columns = 0;
    int rows = 0;
    con.visible = largeenough(columns, rows);
    con.status = false;
    terminal_status(false);
    if (!consoleemit(con.visible ? screenpaint(con.record) : toosmall(columns, rows))) {
        consolefailed();
    }
}

void consoleleave() {
    ConsoleState& con = consolestate();
    consoleclearstatus();
    if (con.terminal && con.screen && !con.visible) {
        consoleemit("\x1b[r\x1b[0m\x1b[2J\x1b[H" + screentext(con.record));
    }
}

}  // namespace tandrel::platform
