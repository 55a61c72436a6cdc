#pragma once
// The settings of a terminal, as the checks of raw mode and its undoing see them.

#include <termios.h>

/// The settings a fresh pseudo-terminal starts with (cooked mode).
termios freshsettings();

/// The settings that matter for raw mode are the same in both.
bool samesettings(const termios& a, const termios& b);

/// Line editing and echo are on.
bool cooked(const termios& mode);
