/*
 * Writes a heading in black on light gray, then restores light gray on black before ending the
 * line.
 */
#include "dialogue/dialogue.h"
#include "platform/console/console.h"

namespace tandrel::dialogue {

using namespace tandrel::platform;

void title(std::string_view text) {
    con_textcolor(Black);
    con_textbackground(LightGray);
    con_write(text);
    con_textcolor(LightGray);
    con_textbackground(Black);
    con_writeln();
}

}  // namespace tandrel::dialogue
