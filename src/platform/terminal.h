#pragma once
// The terminal's settings and the signals that concern them. Raw mode is
// entered and left in one place, `terminal_raw`; every way out of the
// program passes through `terminal_end`.

/// Installs the signal handlers; when standard input is a terminal, saves
/// its settings and enters raw mode. True when it is a terminal.
bool terminal_setup();
/// Enters (true) or leaves (false) raw mode. Safe in a signal handler.
void terminal_raw(bool on);
/// Leaves raw mode for good: later continues no longer enter it.
void terminal_end();
/// Drops input typed but not yet read (a terminal only).
void terminal_dropinput();
/// True once an interrupt signal (SIGINT) has arrived.
bool terminal_breaksignal();
