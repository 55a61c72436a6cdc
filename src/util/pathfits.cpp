/*
 * Refuses a path longer than PathLimit with a message, then waits for ENTER so that the user can
 * read it.
 */
#include "util/pathfits.h"
#include "dialogue/dialogue.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "util/pathtext.h"

namespace tandrel::util {

using namespace tandrel::dialogue;
using namespace tandrel::platform;

bool pathfits(std::string_view path) {
    // A path of exactly PathLimit characters still passes, in step with the words "more than" in
    // the message.
    if (path.size() <= PathLimit) {
        return true;
    }
    errorline("Error: path too long (more than " + numstr(PathLimit) + " characters):");
    con_writeln(path);
    con_writeln("Choose a shorter name or directory!");
    con_writeln("Press <<ENTER>>");
    con_readline();
    return false;
}

}  // namespace tandrel::util
