#include "browser/browse.h"
#include "browser/choose.h"
#include "shell/dialogue.h"
#include "shell/echokey.h"
#include "shell/platform.h"

std::string choosedir(std::string_view startpath) {
    con_writeln("1. Browse for directory (DEFAULT)");
    con_writeln("2. Direct (manual) input of directory");
    con_writeln("ESC to cancel");
    con_writeln();
    con_write("Make your choice: ");
    const int key = con_readkey();
    echokey(key);
    con_writeln();
    con_writeln();
    if (key == KeyEsc) {
        return "";
    }
    if (key == '2') {
        title("Give FULL path and name of the directory (without last \"\\\" )");
        title("and <<ENTER>> or just <<ENTER>> to escape): ");
        return con_readline();
    }
    return browse(startpath);
}
