/*
 * Asks for a directory: one menu key decides between cancelling, typing a path and browsing.
 */
#include "browser/browse.h"
#include "browser/choicemenu.h"
#include "browser/choose.h"
#include "dialogue/dialogue.h"
#include "platform/console/console.h"

namespace tandrel::browser {

using namespace tandrel::dialogue;
using namespace tandrel::platform;

std::string choosedir(std::string_view startpath) {
    const int key =
        choicemenu("1. Browse for directory (DEFAULT)", "2. Direct (manual) input of directory");
    if (key == KeyEsc) {
        return "";
    }
    if (key == '2') {
        title("Give FULL path and name of the directory (without last \"\\\" )");
        title("and <<ENTER>> or just <<ENTER>> to escape): ");
        // An empty line gives the same result as ESC, so the caller sees one form of cancel.
        return con_readline();
    }
    // Reached by any key but ESC and "2", not just "1".
    return browse(startpath);
}

}  // namespace tandrel::browser
