#include <algorithm>

#include "platform/console/console.h"
#include "platform/console/consolestate.h"
#include "platform/console/terminal.h"
#include "platform/program/program.h"

namespace tandrel::platform {

namespace {

/// Ctrl+Z: the program stops as a job with the terminal given back; when
/// the shell continues it, the screen is drawn again.
void suspend(ConsoleState& con) {
    std::erase(con.input, '\x1a');
    console_clear_status();
    terminal_stop();
}

}  // namespace

void console_attend() {
    console_check_break();
    ConsoleState& con = console_state();
    if (!con.terminal) {
        return;
    }
    if (con.input.find('\x1a') != std::string::npos) {
        suspend(con);
    }
    if (terminal_take_refresh()) {
        console_refresh();
    }
}

void console_check_break() {
    ConsoleState& con = console_state();
    if (con.terminal) {
        // Ctrl+C typed ahead while the program works counts at once, as a
        // signal would (raw mode turns it into a byte).
        console_receive(0);
        if (con.input.find('\x03') != std::string::npos) {
            console_break();
        }
    }
    if (terminal_break_signal()) {
        console_break();
    }
}

void con_droptypeahead() {
    ConsoleState& con = console_state();
    if (!con.terminal) {
        return;
    }
    console_check_break();
    terminal_drop_input();
    con.input.clear();
    con.scan = -1;
    con.after_cr = false;
}

void console_break() {
    ConsoleState& con = console_state();
    terminal_drop_input();
    con.input.clear();
    console_show("^C\n");
    program_halt(255);
}

}  // namespace tandrel::platform
