#pragma once
// The progress line of a long command on standard error, when that is a
// terminal: the dialogue's line, shown once the copy has run a second.

#include <cstdint>

#include "pieces/copyprogress.h"

namespace tandrel::cli {

struct ProgressLine {
    pieces::CopyProgress progress;
    bool terminal = false;
    std::int64_t done = 0;  ///< bytes copied so far
};

/// A line for a command that moves `total` bytes, starting now.
ProgressLine startline(std::int64_t total);
/// Counts `bytes` more and redraws the line when it is due.
void advanceline(ProgressLine& line, std::int64_t bytes);
/// Erases the line if it was drawn.
void endline(ProgressLine& line);

}  // namespace tandrel::cli
