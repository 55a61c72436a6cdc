/*
 * Holds the program's one console state; con_init() sets up the terminal on its first call and
 * does nothing on later ones.
 */
#include "platform/consolestate.h"
#include "platform/platform.h"
#include "platform/terminal.h"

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
}

bool con_isterminal() {
    return consolestate().terminal;
}
