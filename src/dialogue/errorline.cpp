/*
 * Announces an error by sounding the beep before its text appears.
 */
#include "dialogue/dialogue.h"
#include "platform/console/console.h"

namespace tandrel::dialogue {

using namespace tandrel::platform;

void errorline(std::string_view text) {
    beep();
    con_writeln(text);
}

}  // namespace tandrel::dialogue
