#pragma once
// The progress line of a long copy: shown on a terminal once a copy has run
// for about a second, redrawn a few times a second, erased when it ends.

#include <cstdint>
#include <string>

namespace tandrel::pieces {

struct CopyProgress {
    std::int64_t total = 0;     ///< bytes of the range
    std::int64_t startms = 0;   ///< when the copy began (monotonic clock)
    std::int64_t drawnms = -1;  ///< when the line was last drawn, -1 if never
};

/// A copy starting now over a range of `total` bytes.
CopyProgress startprogress(std::int64_t total);
/// True when the line is due at `nowms`: after the first second, then at most
/// every quarter of a second.
bool progressdue(const CopyProgress& progress, std::int64_t nowms);
/// The line: percent, bytes done of the range, throughput.
std::string progresstext(std::int64_t done, std::int64_t total, std::int64_t elapsedms);
/// Draws the line when it is due (a break is noticed here too).
void showprogress(CopyProgress& progress, std::int64_t done);
/// Erases the line if it was drawn, leaving the screen as it was.
void endprogress(const CopyProgress& progress);

}  // namespace tandrel::pieces
