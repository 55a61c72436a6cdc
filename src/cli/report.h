#pragma once
// What the command line writes on standard error: its messages, "tandrel: "
// first, and the progress line of a long command.

#include <string_view>

namespace tandrel::cli {

/// "tandrel: FILE: REASON".
void report(std::string_view file, std::string_view reason);
/// "tandrel: FILE: " and the host's wording of the error number.
void report_error(std::string_view file, int error);
/// "tandrel: TEXT".
void report_line(std::string_view text);

/// Draws a progress line's text on standard error when that is a terminal,
/// fitted to its width; the empty text erases it, and so does every other
/// message. The draw of the command line's pieces::ProgressLine.
void draw_progress(std::string_view text);

}  // namespace tandrel::cli
