#pragma once

#include <string_view>

/// The version text shown in the title and written into every piece header.
inline constexpr std::string_view VersionText = "3.0 ";

/// The program's start: prepares the console, sets HeaderSize and runs the
/// main menu until the program ends. Never returns.
[[noreturn]] void mainmenu();
/// Writes the farewell and ends the program with exit code 0.
[[noreturn]] void farewell();
