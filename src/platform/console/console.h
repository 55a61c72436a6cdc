#pragma once
// The console of the dialogue: text written at once, keys and typed lines,
// the 80x25 screen with its cursor and colours, the tone and a passing
// status line. The terminal's raw mode, the record of the screen and the
// decoding of keys stay inside.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tandrel::platform {

/// The sixteen console colours.
enum Colour : int {
    Black = 0,
    Blue = 1,
    Green = 2,
    Cyan = 3,
    Red = 4,
    Magenta = 5,
    Brown = 6,
    LightGray = 7,
    DarkGray = 8,
    LightBlue = 9,
    LightGreen = 10,
    LightCyan = 11,
    LightRed = 12,
    LightMagenta = 13,
    Yellow = 14,
    White = 15,
};

/// Key codes as `con_readkey` delivers them. An extended key arrives as 0,
/// then one of the scan codes below on the next read.
enum KeyCode : int {
    KeyExtended = 0,
    KeyBackspace = 8,
    KeyEnter = 13,
    KeyEsc = 27,
    ScanF1 = 59,  // F1..F10 are 59..68
    ScanF10 = 68,
    ScanHome = 71,
    ScanUp = 72,
    ScanPgUp = 73,
    ScanLeft = 75,
    ScanRight = 77,
    ScanEnd = 79,
    ScanDown = 80,
    ScanPgDn = 81,
    ScanInsert = 82,
    ScanDelete = 83,
    ScanF11 = 133,
    ScanF12 = 134,
};

/// Makes the console ready: raw mode when standard input is a terminal, the
/// terminal restored on every way out, signal handlers installed. Called once.
void con_init();

/// Writes text at once. Byte 248 (the degree sign of the console's code page)
/// is written as UTF-8; other bytes as they are. "\n" ends a line.
void con_write(std::string_view text);
/// Writes text, then ends the line.
void con_writeln(std::string_view text = {});
/// Writes a whole number in its shortest decimal form.
void con_writenum(std::int64_t number);

/// Reads one key without echo and without waiting for ENTER. An extended key
/// gives 0 and the next call its scan code. End of input ends the program
/// with exit code 255; Ctrl+C is the break request (exit code 255).
int con_readkey();
/// Reads a line, echoed as typed with backspace editing, until ENTER; the line
/// end is echoed. Backspace removes a whole UTF-8 character. At most 255
/// bytes are kept.
std::string con_readline();

/// On a terminal: drops the keys typed before now, so that a question asked
/// next is answered by a key pressed after it was asked (a Ctrl+C typed
/// meanwhile still breaks). On a pipe nothing is dropped: scripted keys are
/// read as given.
void con_droptypeahead();

/// The columns of the screen the UTF-8 `text` takes.
int con_columns(std::string_view text);
/// How many bytes of the UTF-8 `text` fill at most `columns` columns of the
/// screen, cut only between characters (a wide character takes two columns).
std::size_t con_fitbytes(std::string_view text, int columns);

/// Clears the screen in the current background colour; the cursor goes to 1,1.
void con_clrscr();
/// Places the cursor at column and row, both counted from 1.
void con_gotoxy(int column, int row);
void con_textcolor(int colour);
void con_textbackground(int colour);
/// The terminal's own default colours.
void con_normvideo();
/// Starts a tone (the terminal bell) and stops it.
void con_sound(int hertz);
void con_nosound();

/// On a terminal: shows `text` on the current (empty) line as a passing status
/// that the next call replaces; an empty text erases it, leaving the line and
/// the cursor as they were. Writes nothing when not on a terminal. Like every
/// console write it notices a pending break.
void con_status(std::string_view text);

}  // namespace tandrel::platform
