/*
 * Turns a unit key and a typed number into a largest piece size in bytes, builds a layout from it
 * and hands that to cuttodir, which does the writing. Control runs one way: unit, number, size
 * test, layout, count test. A refusal here returns instead of asking again or ending the program,
 * so cutentry still closes the source and puts its attributes back.
 */
#include "cut/cutbysize.h"

#include <initializer_list>
#include <string>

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

/// The unit menu: '1' bytes (any key but "2" and "3"), '2' kb, '3' mb.
char ask_unit() {
    con_writeln();
    title("Choose way of input of max. size of one piece...");
    con_writeln("1. bytes (Default)");
    con_writeln("2. kb");
    con_writeln("3. mb");
    con_write("Make your choice: ");
    const int key = con_readkey();
    // The echo shows the choice taken, not the key pressed: "x" or ENTER prints 1.
    const char unit = key == '2' || key == '3' ? static_cast<char>(key) : '1';
    con_writeln(std::string(1, unit));
    con_writeln();
    return unit;
}

/// Asks for the size in the unit; false for an empty answer.
bool ask_size(char unit, double& bytes) {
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
    // The product stays a double, so fractions count: 1.5 kb gives 1536, and 1.44 mb gives
    // 1509949.44, which cutbysize shortens to 1509949 whole bytes.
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

static_assert(MaxPieces == 99, "the refusal of count_allowed names the limit");

/// The layout makes 2 to 99 pieces; otherwise the refusal is written.
bool count_allowed(const CutLayout& layout) {
    // Refused makes a lone piece an error here, since a cut into one piece would split nothing.
    switch (check_count(layout, SinglePiece::Refused)) {
        case CountCheck::TooMany:
            refuse("Error: The max. allowed total number of pieces (99)",
                   {"is exceeded!", "Please contact author of this software!", "Press <ENTER>"});
            return false;
        case CountCheck::OnlyOne:
            refuse("Error! Number of pieces must be higher than 1! Press <<ENTER>>");
            return false;
        case CountCheck::Fine:
            break;
    }
    return true;
}

}  // namespace

void cutbysize(HeldSource& source, std::int64_t sourcesize) {
    double bytes = 0;
    if (!ask_size(ask_unit(), bytes)) {
        con_writeln("no number given; returning to main menu...");
        return;
    }
    // Readnumber keeps at most 11 characters, so even 99999999999 mb fits.
    const auto piece_size = static_cast<std::int64_t>(bytes);
    con_write("Chosen max. size of one piece = ");
    con_writenum(piece_size);
    con_writeln(" bytes");
    // The cast dropped the fraction, so 0.5 bytes has become 0 and stops here together with
    // negative sizes, before a layout is made from it.
    if (piece_size < 1) {
        refuse("Error: a piece must hold at least 1 byte!", {"Press <ENTER>"});
        return;
    }
    const CutLayout layout = layout_by_size(sourcesize, piece_size);
    con_write("The total number of pieces will be: ");
    con_writenum(layout.count);
    con_writeln();
    // The count is shown first, so the user sees the number that a refusal is about.
    if (count_allowed(layout)) {
        cuttodir(source, layout);
    }
}

}  // namespace tandrel::cut
