#pragma once
// Keys as a terminal sends them, for the keys a test types.

#include <string_view>

namespace keys {

inline constexpr std::string_view Enter = "\n";
inline constexpr std::string_view Esc = "\x1b";
inline constexpr std::string_view Up = "\x1b[A";
inline constexpr std::string_view Down = "\x1b[B";
inline constexpr std::string_view Right = "\x1b[C";
inline constexpr std::string_view Left = "\x1b[D";
inline constexpr std::string_view Home = "\x1b[H";
inline constexpr std::string_view PgUp = "\x1b[5~";
inline constexpr std::string_view PgDn = "\x1b[6~";
inline constexpr std::string_view F1 = "\x1bOP";
inline constexpr std::string_view CtrlC = "\x03";
inline constexpr std::string_view Nul("\0", 1);

}  // namespace keys
