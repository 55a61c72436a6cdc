/*
 * Guards a cut with two checks, each of which passes silently with true or goes through one shared
 * refusal and gives false. The refusal has already told the user why by the time false comes back,
 * so a caller only has to stop.
 */
#include "cut/guardpiece.h"

#include <string>

#include "cut/cutentry.h"
#include "dialogue/dialogue.h"
#include "platform/console/console.h"

namespace tandrel::cut {

using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

void refuse(std::string_view error, std::string_view hint) {
    errorline(error);
    // The line read is dropped; waiting for it keeps the message on screen until the user has seen
    // it.
    con_writeln(hint);
    con_writeln("Press <<ENTER>>");
    con_readline();
}

}  // namespace

bool sourceheld(const HeldSource& source) {
    if (stillnamed(source)) {
        return true;
    }
    refuse("Error: " + SourcePath + " is no longer the file chosen to cut!",
           "It was removed, renamed or replaced; cutting stopped.");
    return false;
}

bool notthesource(const HeldSource& source, std::string_view piecename) {
    if (!leadsto(piecename, source)) {
        return true;
    }
    refuse("Error: the piece " + std::string(piecename) + " would be the file to cut itself!",
           "Choose another destination or rename the file first.");
    return false;
}

}  // namespace tandrel::cut
