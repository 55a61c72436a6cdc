#include "platform/console/console.h"
#include "platform/console/consolestate.h"
#include "platform/console/terminal.h"
#include "platform/program/program.h"

namespace tandrel::platform {

void consolecheckbreak() {
    ConsoleState& con = consolestate();
    if (con.terminal) {
        // Ctrl+C typed ahead while the program works counts at once, as a
        // signal would (raw mode turns it into a byte).
        consolereceive(0);
        if (con.input.find('\x03') != std::string::npos) {
            consolebreak();
        }
    }
    if (terminal_breaksignal()) {
        consolebreak();
    }
}

void con_droptypeahead() {
    ConsoleState& con = consolestate();
    if (!con.terminal) {
        return;
    }
    consolecheckbreak();
    terminal_dropinput();
    con.input.clear();
    con.scan = -1;
    con.aftercr = false;
}

void consolebreak() {
    ConsoleState& con = consolestate();
    terminal_dropinput();
    con.input.clear();
    consoleshow("^C\n");
    program_halt(255);
}

}  // namespace tandrel::platform
