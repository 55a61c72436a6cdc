#pragma once
// The terminal's settings and the signals that concern them. Raw mode is
// entered and left in one place, `terminal_raw`; every way out of the
// program passes through `terminal_end`.

namespace tandrel::platform {

/// Installs the signal handlers; when standard input is a terminal, saves
/// its settings and enters raw mode. True when it is a terminal.
bool terminal_setup();
/// Whether raw mode is entered or left.
enum class RawMode { Enter, Leave };
/// Enters or leaves raw mode; leaving also lets the whole window scroll
/// again, the cursor kept where it is. Safe in a signal handler.
void terminal_raw(RawMode mode);
/// Leaves raw mode for good: later continues no longer enter it.
void terminal_end();
/// Whether a status line (a progress line) stands on the terminal's row.
enum class StatusLine { Shown, Erased };
/// Notes whether a status line stands on the terminal's current row, so that
/// a signal that ends the program erases it before it goes. Safe in a signal
/// handler.
void terminal_status(StatusLine line);
/// Drops input typed but not yet read (a terminal only).
void terminal_drop_input();
/// True once an interrupt signal (SIGINT) has arrived.
bool terminal_break_signal();
/// True when standard output is the same kind of terminal as standard input:
/// the console keeps a record of the screen and draws it again.
bool terminal_screen();
/// The terminal's size in columns and rows; false when it cannot be told.
bool terminal_size(int& columns, int& rows);
/// Stops the program as a job (Ctrl+Z): the terminal's settings are given
/// back until the shell continues it. False, doing nothing, where the program
/// is not to stop (no terminal, or stop signals ignored at start-up).
bool terminal_stop();
/// True once after the program was continued or the terminal resized.
bool terminal_take_refresh();
/// The descriptor that becomes readable when a signal wants attention
/// (a continue, a resize); -1 when there is none.
int terminal_wake_fd();
/// Empties that descriptor.
void terminal_drain_wake();

}  // namespace tandrel::platform
