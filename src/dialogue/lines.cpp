// The two kinds of line every dialogue writes besides its text: the error
// line announced by a beep and the title line in inverse video.
#include "dialogue/dialogue.h"
#include "platform/console/console.h"

namespace tandrel::dialogue {

using namespace tandrel::platform;

void errorline(std::string_view text) {
    beep();
    con_writeln(text);
}

void title(std::string_view text) {
    con_textcolor(Black);
    con_textbackground(LightGray);
    con_write(text);
    con_textcolor(LightGray);
    con_textbackground(Black);
    con_writeln();
}

}  // namespace tandrel::dialogue
