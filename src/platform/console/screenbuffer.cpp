#include "platform/console/screenbuffer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/console/utf8.h"

namespace tandrel::platform {

namespace {

using Screen = ScreenBuffer;

ScreenCell& cell(Screen& s, int column, int row) {
    return s.cells[static_cast<std::size_t>((row - 1) * Screen::Columns + column - 1)];
}
const ScreenCell& cell(const Screen& s, int column, int row) {
    return s.cells[static_cast<std::size_t>((row - 1) * Screen::Columns + column - 1)];
}

ScreenCell blank(const Screen& s) {
    ScreenCell c;  // erased in the colours of the moment, as a terminal does
    c.fg = s.fg;
    c.bg = s.bg;
    return c;
}

/// Before the cells `first` to `last` of a row change: a wide character
/// that only half of them hold goes whole, as on a terminal.
void unsplit(Screen& s, int first, int last, int row) {
    if (cell(s, first, row).covered && first > 1) {
        cell(s, first - 1, row) = blank(s);
    }
    if (cell(s, last, row).wide && !cell(s, last, row).covered && last < Screen::Columns) {
        cell(s, last + 1, row) = blank(s);
    }
}

void erase(Screen& s, int column, int row, int count) {
    const int last = std::min(Screen::Columns, column + count - 1);
    unsplit(s, column, last, row);
    for (int i = column; i <= last; ++i) {
        cell(s, i, row) = blank(s);
    }
}

void newline(Screen& s) {
    s.column = 1;
    s.pending_wrap = false;
    if (s.row < Screen::Rows) {
        ++s.row;
        return;
    }
    std::move(s.cells.begin() + Screen::Columns, s.cells.end(), s.cells.begin());
    erase(s, 1, Screen::Rows, Screen::Columns);
}

int clamp(int value, int high) {
    return std::max(1, std::min(value, high));
}

/// The numbers of a control sequence's parameters ("2;30" gives 2 and 30).
std::vector<int> parameters(std::string_view text) {
    std::vector<int> numbers{0};
    for (const char c : text) {
        if (c == ';') {
            numbers.push_back(0);
        } else if (c >= '0' && c <= '9') {
            // Far past the screen's edge is as good as any larger number.
            numbers.back() = std::min(9999, numbers.back() * 10 + (c - '0'));
        }
    }
    return numbers;
}

/// The console colour of an SGR colour number (30-37, 90-97 for the text,
/// 40-47, 100-107 for the background), -1 for the default.
std::int8_t sgr_colour(int code, int normal, int bright) {
    constexpr int FromAnsi[] = {0, 4, 2, 6, 1, 5, 3, 7};
    if (code >= normal && code < normal + 8) {
        return static_cast<std::int8_t>(FromAnsi[code - normal]);
    }
    return static_cast<std::int8_t>(FromAnsi[code - bright] + 8);
}

void graphics(Screen& s, const std::vector<int>& codes) {
    for (const int code : codes) {
        if (code == 0) {
            s.fg = s.bg = -1;
        } else if (code == 39) {
            s.fg = -1;
        } else if (code == 49) {
            s.bg = -1;
        } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
            s.fg = sgr_colour(code, 30, 90);
        } else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) {
            s.bg = sgr_colour(code, 40, 100);
        }
    }
}

/// A whole control sequence, ESC [ parameters and final byte.
void control(Screen& s, std::string_view sequence) {
    const char final = sequence.back();
    const std::vector<int> p = parameters(sequence.substr(2, sequence.size() - 3));
    s.pending_wrap = false;
    if (final == 'H') {
        s.row = clamp(p[0], Screen::Rows);
        s.column = clamp(p.size() > 1 ? p[1] : 1, Screen::Columns);
    } else if (final == 'G') {
        s.column = clamp(p[0], Screen::Columns);
    } else if (final == 'A') {
        s.row = clamp(s.row - std::max(1, p[0]), Screen::Rows);
    } else if (final == 'J' && p[0] == 2) {
        for (int row = 1; row <= Screen::Rows; ++row) {
            erase(s, 1, row, Screen::Columns);
        }
    } else if (final == 'K') {
        erase(s, s.column, s.row, Screen::Columns);
    } else if (final == 'm') {
        graphics(s, p);
    }
}

/// A character of `columns` columns at the cursor; a line end first when it
/// would not fit on the row.
void put(Screen& s, std::string_view character, int columns, std::string& out) {
    if (s.pending_wrap || s.column + columns - 1 > Screen::Columns) {
        newline(s);
        out += "\r\n";
    }
    out += character;
    if (columns == 0) {
        return;
    }
    unsplit(s, s.column, s.column + columns - 1, s.row);
    ScreenCell& c = cell(s, s.column, s.row);
    std::copy(character.begin(), character.end(), c.glyph.begin());
    c.length = static_cast<std::uint8_t>(character.size());
    c.fg = s.fg;
    c.bg = s.bg;
    c.wide = columns == 2;
    c.covered = false;
    if (c.wide) {
        ScreenCell& right = cell(s, s.column + 1, s.row);
        right = c;
        right.covered = true;
    }
    s.column += columns;
    if (s.column > Screen::Columns) {
        s.column = Screen::Columns;
        s.pending_wrap = true;
    }
}

void control_byte(Screen& s, char c) {
    if (c == '\n') {
        newline(s);
    } else if (c == '\r') {
        s.column = 1;
        s.pending_wrap = false;
    } else if (c == '\b') {
        if (s.pending_wrap) {
            s.pending_wrap = false;
        }
        s.column = std::max(1, s.column - 1);
    }
}

/// The bytes of a character broken off: each shows as one column, as a
/// terminal shows a byte it cannot read.
void strays(Screen& s, std::string& out) {
    const std::string held = std::exchange(s.character, {});
    for (const char c : held) {
        put(s, std::string_view(&c, 1), 1, out);
    }
}

/// A byte of text that is not a control: a character of its own, or part of
/// a UTF-8 sequence.
void feed_character(Screen& s, char c, std::string& out) {
    if (!s.character.empty()) {
        if (utf8_continuation(c)) {
            s.character += c;
            if (s.character.size() == utf8_announced(static_cast<unsigned char>(s.character[0]))) {
                const std::string whole = std::exchange(s.character, {});
                put(s, whole, char_columns(whole), out);
            }
            return;
        }
        strays(s, out);
    }
    if (utf8_announced(static_cast<unsigned char>(c)) > 0) {
        s.character = c;
    } else {
        put(s, std::string_view(&c, 1), 1, out);
    }
}

/// One byte of text: part of an escape sequence, of a character, or a whole one.
void feed_byte(Screen& s, char c, std::string& out) {
    if (!s.sequence.empty()) {
        s.sequence += c;
        out += c;
        const bool ended = s.sequence.size() > 2 && c >= 0x40 && c <= 0x7E;
        if (ended || (s.sequence.size() == 2 && c != '[') || s.sequence.size() > 32) {
            if (ended && s.sequence[1] == '[') {
                control(s, s.sequence);
            }
            s.sequence.clear();
        }
        return;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
        strays(s, out);
    }
    if (byte == 0x1B) {
        s.sequence = c;
        out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
        control_byte(s, c);
        out += c;
    } else {
        feed_character(s, c, out);
    }
}

/// The SGR sequence of a pair of colours, from the defaults.
std::string colours(int fg, int bg) {
    constexpr int ToAnsi[] = {0, 4, 2, 6, 1, 5, 3, 7};
    std::string sgr = "\x1b[0";
    if (fg >= 0) {
        sgr += ";" + std::to_string(((fg & 8) != 0 ? 90 : 30) + ToAnsi[fg & 7]);
    }
    if (bg >= 0) {
        sgr += ";" + std::to_string(((bg & 8) != 0 ? 100 : 40) + ToAnsi[bg & 7]);
    }
    return sgr + "m";
}

bool empty(const ScreenCell& c) {
    return c.length == 0 && c.bg < 0 && c.fg < 0;
}

/// The last column of a row with something on it, 0 for an empty row.
int last_used(const Screen& s, int row) {
    for (int column = Screen::Columns; column >= 1; --column) {
        if (!empty(cell(s, column, row))) {
            return column;
        }
    }
    return 0;
}

}  // namespace

std::string screen_rows() {
    return "\x1b[1;" + std::to_string(Screen::Rows) + "r";
}

std::string screen_feed(ScreenBuffer& screen, std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        feed_byte(screen, c, out);
    }
    return out;
}

std::string screen_paint(const ScreenBuffer& screen) {
    std::string out = screen_rows() + "\x1b[0m\x1b[2J";
    for (int row = 1; row <= Screen::Rows; ++row) {
        const int last = last_used(screen, row);
        if (last == 0) {
            continue;
        }
        out += "\x1b[" + std::to_string(row) + ";1H";
        int fg = -2;
        int bg = -2;
        for (int column = 1; column <= last; ++column) {
            const ScreenCell& c = cell(screen, column, row);
            if (c.covered) {
                continue;
            }
            if (c.fg != fg || c.bg != bg) {
                fg = c.fg;
                bg = c.bg;
                out += colours(fg, bg);
            }
            out +=
                c.length == 0 ? std::string_view(" ") : std::string_view(c.glyph.data(), c.length);
        }
    }
    out += "\x1b[" + std::to_string(screen.row) + ";" + std::to_string(screen.column) + "H";
    return out + colours(screen.fg, screen.bg);
}

std::string screen_text(const ScreenBuffer& screen) {
    std::string text;
    int rows = 0;
    for (int row = 1; row <= Screen::Rows; ++row) {
        for (int column = 1; column <= Screen::Columns; ++column) {
            const ScreenCell& c = cell(screen, column, row);
            if (c.length > 0 && c.glyph[0] != ' ') {
                rows = row;
            }
        }
    }
    for (int row = 1; row <= rows; ++row) {
        std::string line;
        for (int column = 1; column <= last_used(screen, row); ++column) {
            const ScreenCell& c = cell(screen, column, row);
            if (!c.covered) {
                line += c.length == 0 ? std::string_view(" ")
                                      : std::string_view(c.glyph.data(), c.length);
            }
        }
        text += line.substr(0, line.find_last_not_of(' ') + 1) + '\n';
    }
    return text;
}

}  // namespace tandrel::platform
