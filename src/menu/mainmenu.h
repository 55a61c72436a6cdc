#pragma once

namespace tandrel::menu {

/// Runs the main menu until the program ends. Never returns.
[[noreturn]] void mainmenu();
/// Writes the farewell and ends the program with exit code 0.
[[noreturn]] void farewell();

}  // namespace tandrel::menu
