/*
 * Shows the option menu of the cut again and again until a key stands for an option, then echoes
 * that option and returns it as a character; 0 passes only between the two functions here, as the
 * sign to ask once more.
 */
#include "cut/cutoption.h"

#include <string>

#include "dialogue/dialogue.h"
#include "platform/console/console.h"

namespace tandrel::cut {

using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

/// One showing of the menu and one key; 0 for a key that is no option.
char optionkey() {
    title("Choose option for cutting");
    con_writeln("1. Copy via disk drive (auto find free size) (default)");
    con_writeln("2. Split to directory; do not exceed a (fixed) certain SIZE per piece");
    con_writeln("3. Split to directory into NUMBER of files");
    con_write("Make your choice: ");
    const int key = con_readkey();
    if (key == KeyExtended) {
        // An extended key comes as two codes; the second, left unread, would answer the next
        // showing.
        con_readkey();
        con_writeln();
        return 0;
    }
    if (key == KeyEnter) {
        return '1';
    }
    return key == '1' || key == '2' || key == '3' ? static_cast<char>(key) : 0;
}

}  // namespace

char cutoption() {
    char option = 0;
    while (option == 0) {
        option = optionkey();
    }
    con_writeln(std::string(1, option));
    return option;
}

}  // namespace tandrel::cut
