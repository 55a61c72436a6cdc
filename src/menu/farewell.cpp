/*
 * Ends the prompt's line, leaves one blank line, writes the thanks and halts with exit code 0.
 */
#include "menu/mainmenu.h"
#include "platform/console/console.h"
#include "platform/program/program.h"

namespace tandrel::menu {

using namespace tandrel::platform;

void farewell() {
    con_writeln();
    con_writeln();
    con_writeln("Thanks for using Tandrel!");
    program_halt(0);
}

}  // namespace tandrel::menu
