#include "paste/pastesuccess.h"

#include "shell/dialogue.h"
#include "shell/platform.h"

void pastesuccess() {
    waitms(500);
    tick();
    waitms(100);
    tick();
    con_writeln("Pasting successfully completed!");
    con_write("Push <<Enter>>");
    con_readline();
}
