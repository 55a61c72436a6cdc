/*
 * Shows a warning with a beep and waits for one key: J or Y in either case returns to the caller,
 * any other key ends the program with exit code 4.
 */
#include "dialogue/dialogue.h"
#include "dialogue/echokey.h"
#include "platform/console/console.h"
#include "platform/program/program.h"

namespace tandrel::dialogue {

using namespace tandrel::platform;

void proceedyn(std::string_view warning) {
    beep();
    con_writeln(warning);
    con_writeln("Proceed??? (y/N) (default = NO)");
    const int key = con_readkey();
    echokey(key);
    con_writeln();
    if (key == 'J' || key == 'Y' || key == 'j' || key == 'y') {
        return;
    }
    program_halt(4);
}

}  // namespace tandrel::dialogue
