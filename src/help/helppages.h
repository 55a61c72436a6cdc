#pragma once
// The six pages of the help text, as data.

#include <span>
#include <string_view>

namespace tandrel::help {

/// Rows of the screen; the help never scrolls it.
inline constexpr int HelpRows = 25;
/// Columns a help line may use at most.
inline constexpr int HelpColumns = 78;
/// The number of help pages.
inline constexpr int HelpPageCount = 6;

/// The lines of help page `page`, 1 to HelpPageCount.
std::span<const std::string_view> help_page(int page);

}  // namespace tandrel::help
