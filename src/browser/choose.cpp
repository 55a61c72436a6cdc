// The file and directory prompts: browse (the default), type or cancel.
#include "browser/choose.h"

#include "browser/browse.h"
#include "dialogue/dialogue.h"
#include "platform/console/console.h"

namespace tandrel::browser {

using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

/// The menu of both prompts: the browse line, the typing line, "ESC to
/// cancel" and "Make your choice: "; gives the key read, echoed and followed
/// by two line ends.
int choice_menu(std::string_view browse_line, std::string_view type_line) {
    con_writeln(browse_line);
    con_writeln(type_line);
    con_writeln("ESC to cancel");
    con_writeln();
    con_write("Make your choice: ");
    const int key = con_readkey();
    echo_key(key);
    con_writeln();
    con_writeln();
    return key;
}

}  // namespace

std::string choosefile(std::string_view start_path) {
    const int key = choice_menu("1. Browse for file (DEFAULT)", "2. Direct (manual) input of file");
    if (key == KeyEsc) {
        return "";
    }
    if (key == '2') {
        title("Give FULL path and name of the file and <<ENTER>>");
        con_write("Source (<<ENTER>> to escape): ");
        return con_readline();
    }
    return browse(start_path);
}

std::string choosedir(std::string_view start_path) {
    const int key =
        choice_menu("1. Browse for directory (DEFAULT)", "2. Direct (manual) input of directory");
    if (key == KeyEsc) {
        return "";
    }
    if (key == '2') {
        title("Give FULL path and name of the directory (without last \"\\\" )");
        title("and <<ENTER>> or just <<ENTER>> to escape): ");
        return con_readline();
    }
    return browse(start_path);
}

}  // namespace tandrel::browser
