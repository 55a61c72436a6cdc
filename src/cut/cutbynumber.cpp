#include "cut/cutbynumber.h"

#include <cmath>

#include "cut/cuttodir.h"
#include "dialogue/dialogue.h"
#include "pieces/cutplan.h"
#include "pieces/piecesuffix.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace tandrel::cut {

using namespace tandrel::pieces;
using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

static_assert(MaxPieces == 99, "the messages of ask_count name the limit");

/// Asks until a count of 2 to 99 is typed; 0 for an empty answer.
int ask_count() {
    for (;;) {
        con_write("Give number of pieces and <<ENTER>>: ");
        double value = 0;
        bool given = false;
        readnumber(value, given);
        if (!given) {
            return 0;
        }
        // Rounded to the nearest whole count: 1.5 and MaxPieces + 0.5 are
        // the first values that would round outside 2 to MaxPieces.
        if (value > 1.5 && value < MaxPieces + 0.5) {
            return static_cast<int>(std::lround(value));
        }
        con_writeln("Invalid number given; it must be between 2 and 99...");
        con_writeln("(contact author if you want more than 99 cut files)");
        con_writeln("(to escape: just <<ENTER>>)");
        con_writeln("Try again!");
        con_writeln();
    }
}

}  // namespace

void cutbynumber(HeldSource& source, std::int64_t sourcesize) {
    const int count = ask_count();
    if (count == 0) {
        con_writeln("No number given, returning to main menu...");
        return;
    }
    cuttodir(source, layout_by_count(sourcesize, count));
}

}  // namespace tandrel::cut
