/*
 * Writes a two-way menu and returns the key pressed, leaving its meaning to the caller.
 */
#include "browser/choicemenu.h"

#include "dialogue/dialogue.h"
#include "platform/console/console.h"

namespace tandrel::browser {

using namespace tandrel::dialogue;
using namespace tandrel::platform;

int choicemenu(std::string_view browseline, std::string_view typeline) {
    con_writeln(browseline);
    con_writeln(typeline);
    con_writeln("ESC to cancel");
    con_writeln();
    con_write("Make your choice: ");
    const int key = con_readkey();
    echo_key(key);
    con_writeln();
    // The second line end leaves a blank row before the caller's next text.
    con_writeln();
    return key;
}

}  // namespace tandrel::browser
