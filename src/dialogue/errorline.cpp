#include "dialogue/dialogue.h"
#include "platform/platform.h"

void errorline(std::string_view text) {
    beep();
    con_writeln(text);
}
