#include "menu/mainmenu.h"
#include "platform/platform.h"

void farewell() {
    con_writeln();
    con_writeln();
    con_writeln("Thanks for using Tandrel!");
    program_halt(0);
}
