#pragma once
// What the console keeps between calls: whether it is a terminal, the bytes
// received but not yet decoded, and a scan code still to deliver.

#include <string>
#include <string_view>

#include "platform/console/screenbuffer.h"

namespace tandrel::platform {

struct ConsoleState {
    bool initialised = false;
    bool terminal = false;  ///< standard input is a terminal in raw mode
    std::string input;      ///< bytes received, not yet decoded
    bool settled = false;   ///< nothing more arrived after `input` in time
    bool ended = false;     ///< end of input reached
    bool after_cr = false;  ///< the last key was a CR (an LF next is skipped)
    int scan = -1;          ///< scan code the next read delivers, -1 if none
    /// Standard output is the terminal too: what is written is recorded in
    /// `record`, so that the screen can be drawn again.
    bool screen = false;
    bool visible = true;  ///< the terminal is large enough to show the record
    bool status = false;  ///< a progress line stands on the current line
    ScreenBuffer record;
};

/// The console's one state.
ConsoleState& console_state();
/// True when standard input is a terminal (raw mode), false for a pipe or file.
bool con_isterminal();

/// The bytes the host shows for console text: the degree sign (248) of the
/// console's code page as UTF-8, other bytes as they are.
std::string console_bytes(std::string_view text);

// The console seam: `console_emit` and `console_fetch` are defined in
// consoleseam.cpp, which holds nothing else and hands each over to the
// standard output and standard input routines below. A test executable
// links its own definitions of both in place of that file (keys from a
// text, output into a string), so the program itself carries no test input.

/// Writes bytes to the console at once; false when it cannot take them.
bool console_emit(std::string_view bytes);
/// Writes bytes to standard output at once; false when it cannot take them.
bool stdout_emit(std::string_view bytes);

/// How long the rest of an escape sequence may take to arrive.
inline constexpr int EscapeWaitMs = 50;

/// What waiting for input brought.
enum class Arrival { Bytes, Nothing, Interrupted };
/// Waits up to `timeout_ms` (-1: for ever) for keys and appends what came to
/// `con.input`; end of input sets `con.ended` and brings nothing.
Arrival console_fetch(ConsoleState& con, int timeout_ms);
/// `console_fetch` from standard input; a read error ends the program with
/// exit code 255.
Arrival stdin_fetch(ConsoleState& con, int timeout_ms);
/// Waits up to `timeout_ms` (-1: for ever) for input and appends what came to
/// the state's `input`. End of input sets `ended` and brings nothing; a read
/// error ends the program with exit code 255.
Arrival console_receive(int timeout_ms);

/// Writes console bytes: a progress line is erased first; on a terminal the
/// bytes go into the record and are shown only while the terminal is large
/// enough. False when standard output cannot take them.
bool console_show(std::string_view bytes);
/// Erases the progress line when one is shown; false when that cannot be written.
bool console_clear_status();
/// Ends the program with exit code 101 after saying on standard error that
/// standard output could not be written.
[[noreturn]] void console_failed();
/// What every console read and write attends to first: a break, Ctrl+Z
/// typed ahead (the program stops as a job), and a stop or a resize after
/// which the screen is drawn again.
void console_attend();
/// Draws the screen again as the record holds it; on a terminal smaller than
/// the record, a message asking for a larger one instead, until it is.
void console_refresh();
/// On the way out: the progress line erased, and the record written as plain
/// lines when the terminal was too small to show it, so that the last words
/// are seen.
void console_leave();
/// Erases the last `columns` columns written on the line being typed.
void console_backspace(int columns);

/// Ends the program as a break request when one is pending: an interrupt
/// signal, or (on a terminal) Ctrl+C typed ahead.
void console_check_break();
/// The break: pending input dropped, "^C" and a line end shown, exit code 255.
[[noreturn]] void console_break();

}  // namespace tandrel::platform
