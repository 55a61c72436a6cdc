#include <array>
#include <string>

#include "platform/console/console.h"

namespace tandrel::platform {

namespace {

/// The ANSI colour number of each of the first eight console colours.
constexpr std::array<int, 8> AnsiOrder{0, 4, 2, 6, 1, 5, 3, 7};

/// The SGR sequence for a console colour: `normal` + n for the eight dark
/// colours, `bright` + n for their light forms.
std::string colour_code(int colour, int normal, int bright) {
    int base = (colour & 8) != 0 ? bright : normal;
    return "\x1b[" + std::to_string(base + AnsiOrder[colour & 7]) + "m";
}

}  // namespace

void con_clrscr() {
    con_write("\x1b[2J\x1b[H");
}

void con_gotoxy(int column, int row) {
    con_write("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
}

void con_textcolor(int colour) {
    con_write(colour_code(colour, 30, 90));
}

void con_textbackground(int colour) {
    con_write(colour_code(colour, 40, 100));
}

void con_normvideo() {
    con_write("\x1b[0m");
}

void con_sound(int /*hertz*/) {
    con_write("\a");
}

void con_nosound() {}

}  // namespace tandrel::platform
