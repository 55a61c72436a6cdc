#include "browser/browse.h"
#include "browser/choose.h"
#include "shell/dialogue.h"
#include "shell/echokey.h"
#include "shell/platform.h"

std::string choosefile(std::string_view startpath) {
    con_writeln("1. Browse for file (DEFAULT)");
    con_writeln("2. Direct (manual) input of file");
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
        title("Give FULL path and name of the file and <<ENTER>>");
        con_write("Source (<<ENTER>> to escape): ");
        return con_readline();
    }
    return browse(startpath);
}
