/*
 * Redraws the screen from the record, or shows a size message while the window is too small to
 * hold it. console_refresh decides con.visible, which console_leave reads on the way out.
 */
#include <string>

#include "platform/console/consolestate.h"
#include "platform/console/terminal.h"

namespace tandrel::platform {

namespace {

/// What a terminal too small for the screens shows instead, in lines short
/// enough for a small window.
std::string too_small(int columns, int rows) {
    return "\x1b[r\x1b[0m\x1b[2J\x1b[H"
           "Window too small!\n"
           "Tandrel needs 80x25,\n"
           "this one is " +
           std::to_string(columns) + "x" + std::to_string(rows) +
           ".\n"
           "Please enlarge it.\n";
}

// Fills both sizes for the message; a size that cannot be read counts as large enough.
bool large_enough(int& columns, int& rows) {
    return !terminal_size(columns, rows) ||
           (columns >= ScreenBuffer::Columns && rows >= ScreenBuffer::Rows);
}

}  // namespace

void console_refresh() {
    ConsoleState& con = console_state();
    if (!con.terminal || !con.screen) {
        return;
    }
    int columns = 0;
    int rows = 0;
    con.visible = large_enough(columns, rows);
    // The redraw takes the status line's place, so it is marked as gone without being erased.
    con.status = false;
    terminal_status(StatusLine::Erased);
    if (!console_emit(con.visible ? screen_paint(con.record) : too_small(columns, rows))) {
        console_failed();
    }
}

void console_leave() {
    ConsoleState& con = console_state();
    console_clear_status();
    // A window that is large enough already shows these words.
    if (con.terminal && con.screen && !con.visible) {
        console_emit("\x1b[r\x1b[0m\x1b[2J\x1b[H" + screen_text(con.record));
    }
}

}  // namespace tandrel::platform
