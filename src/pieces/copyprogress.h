#pragma once
// The progress line of a long copy: shown on a terminal once a copy has run
// for about a second, redrawn a few times a second, erased when it ends.

#include <cstdint>
#include <string>
#include <string_view>

#include "pieces/copier.h"

namespace tandrel::pieces {

struct CopyProgress {
    std::int64_t total = 0;      ///< bytes of the range
    std::int64_t start_ms = 0;   ///< when the copy began (monotonic clock)
    std::int64_t drawn_ms = -1;  ///< when the line was last drawn, -1 if never
};

/// A copy starting now over a range of `total` bytes.
CopyProgress start_progress(std::int64_t total);
/// True when the line is due at `now_ms`: after the first second, then at most
/// every quarter of a second.
bool progress_due(const CopyProgress& progress, std::int64_t now_ms);
/// The line: percent, bytes done of the range, throughput; for a range of
/// no known length (`total` below 0, a stream) the bytes done and the
/// throughput.
std::string progress_text(std::int64_t done, std::int64_t total, std::int64_t elapsed_ms);
/// Shows a progress line's text where the front end keeps it (the
/// dialogue's status line, the command line's standard error); the empty
/// text erases it.
using ProgressDraw = void (*)(std::string_view text);

/// The progress line of one copy, drawn through `draw` when it is due and
/// erased when the copy ends (at the latest when the line goes).
class ProgressLine : public ProgressSink {
  public:
    ProgressLine(std::int64_t total, ProgressDraw draw);
    ~ProgressLine() override;
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void advance(std::int64_t bytes) override;
    /// Erases the line if it was drawn.
    void end();

  private:
    CopyProgress progress_;
    ProgressDraw draw_;
    std::int64_t done_ = 0;
};

}  // namespace tandrel::pieces
