#pragma once
// The record of what the screen shows: the console's 80 by 25 cells, fed
// with every byte the console writes, so that the screen can be drawn again
// whole (after a stop, after a resize) without asking the layers above.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tandrel::platform {

struct ScreenCell {
    std::array<char, 4> glyph{};  ///< the UTF-8 bytes of the character shown
    std::uint8_t length = 0;      ///< bytes of `glyph`; 0 for a blank
    bool wide = false;            ///< the character takes this cell and the next
    bool covered = false;         ///< the right half of a wide character
    std::int8_t fg = -1;          ///< console colour, -1 for the terminal's default
    std::int8_t bg = -1;
};

struct ScreenBuffer {
    static constexpr int Columns = 80;
    static constexpr int Rows = 25;
    std::array<ScreenCell, Columns * Rows> cells{};
    int column = 1;  ///< the cursor, from 1
    int row = 1;
    bool pending_wrap =
        false;            ///< the last column was written: the next character goes on the next row
    std::int8_t fg = -1;  ///< the colours text is written in
    std::int8_t bg = -1;
    std::string sequence;   ///< an escape sequence begun but not yet ended
    std::string character;  ///< a UTF-8 character begun but not yet ended
};

/// Feeds console bytes (text, line ends, backspaces and the platform's own
/// escape sequences: cursor position, erase, colours) into the record and
/// gives the bytes to send to the terminal: the same, with a line end put in
/// before a character that would go past column 80, so that the terminal's
/// rows are the record's rows whatever its width.
std::string screen_feed(ScreenBuffer& screen, std::string_view bytes);
/// The bytes that make a terminal scroll only its first 25 rows, as the
/// record does, also when it has more: a line end on row 25 then moves the
/// rows up on the terminal as in the record, and a cursor position taken
/// from the record is where the terminal shows it. They move the cursor to
/// the top left.
std::string screen_rows();
/// The bytes that draw the whole record on the terminal, the cursor and the
/// colours included, as they are, with the terminal's scrolling confined to
/// the record's rows.
std::string screen_paint(const ScreenBuffer& screen);
/// The record's rows as plain lines (trailing blanks dropped), up to the
/// last row with anything on it.
std::string screen_text(const ScreenBuffer& screen);

}  // namespace tandrel::platform
