#include "cut/askreadonly.h"

#include <string>

#include "dialogue/dialogue.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace tandrel::cut {

using namespace tandrel::dialogue;
using namespace tandrel::platform;

bool askreadonly(std::string_view path, bool& changed) {
    con_writeln("You chose " + std::string(path) + " which is a READONLY file...");
    con_writeln("Tandrel can copy this file only by changing temporarily...");
    con_writeln("the file settings...");
    con_writeln("If case of possible viruses on your system, then choose");
    con_writeln("cancel, make manually a copy of the file and choose the new file!");
    con_writeln();
    con_writeln("1. Cancel (DEFAULT)");
    con_writeln("2. Continue (Tandrel tries to change settings temporarily)");
    con_write("Make your choice: ");
    const int key = con_readkey();
    echo_key(key);
    con_writeln();
    con_writeln();
    changed = false;
    if (key != '2') {
        return false;
    }
    // The source is only read, so a file whose attribute cannot be changed
    // (on a write-protected medium) is cut all the same.
    changed = dos_setfattr_for_now(path, AttrArchive) == 0;
    return true;
}

}  // namespace tandrel::cut
