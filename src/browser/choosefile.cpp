/*
 * Asks for a file through the shared menu, then cancels, reads a typed path or opens the browser.
 */
#include "browser/browse.h"
#include "browser/choicemenu.h"
#include "browser/choose.h"
#include "dialogue/dialogue.h"
#include "platform/console/console.h"

namespace tandrel::browser {

using namespace tandrel::dialogue;
using namespace tandrel::platform;

std::string choosefile(std::string_view startpath) {
    const int key = choicemenu("1. Browse for file (DEFAULT)", "2. Direct (manual) input of file");
    if (key == KeyEsc) {
        return "";
    }
    if (key == '2') {
        title("Give FULL path and name of the file and <<ENTER>>");
        con_write("Source (<<ENTER>> to escape): ");
        // The line is returned as typed, with no check that such a file exists.
        return con_readline();
    }
    // The default: ENTER lands here just as "1" does.
    return browse(startpath);
}

}  // namespace tandrel::browser
