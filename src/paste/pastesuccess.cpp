/*
 * Holds the finished paste on screen: 600 ms of waits around two clicks, then the message until
 * ENTER is read.
 */
#include "paste/pastesuccess.h"

#include "dialogue/dialogue.h"
#include "platform/console/console.h"

namespace tandrel::paste {

using namespace tandrel::dialogue;
using namespace tandrel::platform;

void pastesuccess() {
    waitms(500);
    tick();
    waitms(100);
    tick();
    con_writeln("Pasting successfully completed!");
    con_write("Push <<Enter>>");
    con_readline();
}

}  // namespace tandrel::paste
