#include <string>
#include <utility>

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
    const ConsoleState& con = consolestate();
    return con.terminal && !con.testio;
}

void con_use_test_io(std::string keys, std::string* screen) {
    ConsoleState& con = consolestate();
    con.testio = !keys.empty() || screen != nullptr;
    con.testkeys = std::move(keys);
    con.screen = screen;
    con.input.clear();
    con.settled = false;
    con.ended = false;
    con.aftercr = false;
    con.scan = -1;
}
