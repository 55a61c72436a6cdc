#pragma once
// The progress line of a long command: the engine's line, drawn on standard
// error when that is a terminal.

#include <string_view>

namespace tandrel::cli {

/// Draws a progress line's text on standard error when that is a terminal,
/// fitted to its width; the empty text erases it, and so does every other
/// message. The draw of the command line's pieces::ProgressLine.
void draw_progress(std::string_view text);

}  // namespace tandrel::cli
