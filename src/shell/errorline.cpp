/*
 * Sounds a beep, then writes the text as a console line.
 */
#include "shell/dialogue.h"
#include "shell/platform.h"

void errorline(std::string_view text) {
    beep();
    con_writeln(text);
}
