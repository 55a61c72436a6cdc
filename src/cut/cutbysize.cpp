#include "cut/cutbysize.h"

#include <initializer_list>
#include <string>

#include "cut/cuttodir.h"
#include "dialogue/dialogue.h"
#include "pieces/piececount.h"
#include "pieces/piecesuffix.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace tandrel::cut {

using namespace tandrel::pieces;
using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

/// The unit menu: '1' bytes (any key but "2" and "3"), '2' kb, '3' mb.
char askunit() {
    con_writeln();
    title("Choose way of input of max. size of one piece...");
    con_writeln("1. bytes (Default)");
    con_writeln("2. kb");
    con_writeln("3. mb");
    con_write("Make your choice: ");
    const int key = con_readkey();
    const char unit = key == '2' || key == '3' ? static_cast<char>(key) : '1';
    con_writeln(std::string(1, unit));
    con_writeln();
    return unit;
}

/// Asks for the size in the unit; false for an empty answer.
bool asksize(char unit, double& bytes) {
    if (unit == '2') {
        con_writeln("Give number of kilobytes (kb) now and <<ENTER>>");
        con_write("kb : ");
    } else if (unit == '3') {
        con_writeln("Give number of megabytes (mb) now and <<ENTER>>");
        con_write("mb : ");
    } else {
        con_writeln("Give number of bytes now and <<ENTER>>");
        con_write("bytes: ");
    }
    double value = 0;
    bool given = false;
    readnumber(value, given);
    bytes = unit == '2' ? value * 1024 : unit == '3' ? value * 1024 * 1024 : value;
    return given;
}

/// Writes the refusal, announced by a beep, and waits for ENTER.
void refuse(std::string_view error, std::initializer_list<std::string_view> lines = {}) {
    errorline(error);
    for (std::string_view line : lines) {
        con_writeln(line);
    }
    con_readline();
}

static_assert(MaxPieces == 99, "the refusal of countallowed names the limit");

/// The piece count is 2 to 99; otherwise the refusal is written.
bool countallowed(std::int64_t count) {
    if (count > MaxPieces) {
        refuse("Error: The max. allowed total number of pieces (99)",
               {"is exceeded!", "Please contact author of this software!", "Press <ENTER>"});
        return false;
    }
    if (count == 1) {
        refuse("Error! Number of pieces must be higher than 1! Press <<ENTER>>");
        return false;
    }
    return true;
}

}  // namespace

void cutbysize(HeldSource& source, std::int64_t sourcesize) {
    double bytes = 0;
    if (!asksize(askunit(), bytes)) {
        con_writeln("no number given; returning to main menu...");
        return;
    }
    // Readnumber keeps at most 11 characters, so even 99999999999 mb fits.
    const auto piecesize = static_cast<std::int64_t>(bytes);
    con_write("Chosen max. size of one piece = ");
    con_writenum(piecesize);
    con_writeln(" bytes");
    if (piecesize < 1) {
        refuse("Error: a piece must hold at least 1 byte!", {"Press <ENTER>"});
        return;
    }
    const std::int64_t count = piececount(sourcesize, piecesize);
    con_write("The total number of pieces will be: ");
    con_writenum(count);
    con_writeln();
    if (countallowed(count)) {
        cuttodir(source, sourcesize, piecesize);
    }
}

}  // namespace tandrel::cut
