// The program's output on an emulated terminal, read back cell by cell.
#include "screen.h"

#include <vterm.h>

#include <climits>

namespace {

/// Console colour of each ANSI colour index 0..7; 8..15 are the same + 8.
constexpr int ConsoleOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

/// Appends code point `c` as UTF-8.
void appendutf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

/// The console colour nearest to an RGB colour in the terminal's palette.
int nearestconsole(VTermState* state, const VTermColor& colour) {
    int best = -1;
    int bestdistance = INT_MAX;
    for (int index = 0; index < 16; ++index) {
        VTermColor entry;
        vterm_state_get_palette_color(state, index, &entry);
        const int red = entry.rgb.red - colour.rgb.red;
        const int green = entry.rgb.green - colour.rgb.green;
        const int blue = entry.rgb.blue - colour.rgb.blue;
        const int distance = red * red + green * green + blue * blue;
        if (distance < bestdistance) {
            bestdistance = distance;
            best = ConsoleOfAnsi[index % 8] + (index >= 8 ? 8 : 0);
        }
    }
    return best;
}

/// The console colour of a cell's colour (not a default one).
int consolecolour(VTerm* vt, VTermColor colour) {
    if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) {
        return ConsoleOfAnsi[colour.indexed.idx % 8] + (colour.indexed.idx >= 8 ? 8 : 0);
    }
    vterm_screen_convert_color_to_rgb(vterm_obtain_screen(vt), &colour);
    return nearestconsole(vterm_obtain_state(vt), colour);
}

/// The cell at `row`, `col` (from 1) of a screen of `rows` x `columns`; false
/// outside it.
bool getcell(VTerm* vt, int rows, int columns, int row, int col, VTermScreenCell& cell) {
    if (row < 1 || row > rows || col < 1 || col > columns) {
        return false;
    }
    return vterm_screen_get_cell(vterm_obtain_screen(vt), VTermPos{row - 1, col - 1}, &cell) != 0;
}

/// Discards what the terminal would answer to queries.
void dropanswer(const char*, std::size_t, void*) {}

}  // namespace

Screen::Screen(int columns, int rows)
    : vt_(vterm_new(rows, columns)), columns_(columns), rows_(rows) {
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, dropanswer, nullptr);
    vterm_screen_reset(vterm_obtain_screen(vt_), 1);
}

Screen::~Screen() {
    vterm_free(vt_);
}

void Screen::feed(std::string_view raw) {
    // The program ends lines with LF alone; a terminal (ONLCR) adds the CR.
    std::string bytes;
    bytes.reserve(raw.size() + raw.size() / 8);
    for (const char c : raw) {
        if (c == '\n' && !lastcr_) {
            bytes += '\r';
        }
        bytes += c;
        lastcr_ = c == '\r';
    }
    vterm_input_write(vt_, bytes.data(), bytes.size());
}

std::string Screen::text(int row, int col, int length) const {
    std::string out;
    for (int c = col; c < col + length; ++c) {
        VTermScreenCell one;
        if (!getcell(vt_, rows_, columns_, row, c, one)) {
            break;  // the text ends at the screen's edge
        }
        if (one.chars[0] == 0) {
            out += ' ';
            continue;
        }
        if (one.chars[0] == static_cast<std::uint32_t>(-1)) {
            continue;  // the right half of a wide character
        }
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && one.chars[i] != 0; ++i) {
            appendutf8(out, one.chars[i]);
        }
    }
    return out;
}

std::string Screen::row(int row) const {
    std::string line = text(row, 1, columns_);
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

int Screen::fg(int row, int col) const {
    VTermScreenCell one;
    if (!getcell(vt_, rows_, columns_, row, col, one) || VTERM_COLOR_IS_DEFAULT_FG(&one.fg)) {
        return -1;
    }
    return consolecolour(vt_, one.fg);
}

int Screen::bg(int row, int col) const {
    VTermScreenCell one;
    if (!getcell(vt_, rows_, columns_, row, col, one) || VTERM_COLOR_IS_DEFAULT_BG(&one.bg)) {
        return -1;
    }
    return consolecolour(vt_, one.bg);
}

int Screen::cursorrow() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.row + 1;
}

int Screen::cursorcol() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.col + 1;
}

std::string Screen::dump() const {
    std::string screen;
    for (int r = 1; r <= rows_; ++r) {
        screen += row(r) + "\n";
    }
    return screen;
}

std::vector<std::string> rowsof(std::string_view output, int columns, int rows) {
    Screen screen(columns, rows);
    screen.feed(output);
    std::vector<std::string> text;
    for (int row = 1; row <= rows; ++row) {
        text.push_back(screen.row(row));
    }
    return text;
}

std::string joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const auto& row : rows) {
        text += row + "\n";
    }
    return text;
}
