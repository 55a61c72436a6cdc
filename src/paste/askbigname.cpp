/*
 * Asks for the big file's name and stores the answer in the paste state; an empty one sets `stop`,
 * which pastefromdir tests before it goes on.
 */
#include "paste/askbigname.h"

#include "platform/console/console.h"

namespace tandrel::paste {

using namespace tandrel::platform;

void askbigname(PasteState& state) {
    con_writeln();
    con_writeln("Give the name of the original (big) file and <<ENTER>>");
    con_writeln("Examples: FILENAME.tst or MUSIC.wav or MYMOVIE.mpg");
    state.bigname = con_readline();
    if (state.bigname.empty()) {
        con_write("No name given, exit...");
        state.stop = true;
    }
}

}  // namespace tandrel::paste
