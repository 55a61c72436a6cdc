// Questions answered by one key: the echo of the key and the proceed question.
#include <string>

#include "dialogue/dialogue.h"
#include "platform/console/console.h"
#include "platform/program/program.h"

namespace tandrel::dialogue {

using namespace tandrel::platform;

void echo_key(int key) {
    if (key >= 32 && key < 127) {
        con_write(std::string(1, static_cast<char>(key)));
    }
}

void proceedyn(std::string_view warning) {
    beep();
    con_writeln(warning);
    con_writeln("Proceed??? (y/N) (default = NO)");
    const int key = con_readkey();
    echo_key(key);
    con_writeln();
    if (key == 'J' || key == 'Y' || key == 'j' || key == 'y') {
        return;
    }
    program_halt(4);
}

}  // namespace tandrel::dialogue
