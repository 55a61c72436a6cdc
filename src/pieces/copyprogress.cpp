/*
 * Counts the bytes a copy reports, decides when its status text is due and hands that text to the
 * caller's drawing function. Each report adds to a running count and reads the clock, and only a
 * due line is worded and drawn. The time of the last draw also marks that a line is on show, which
 * is what the erasing at the end goes by.
 */
#include "pieces/copyprogress.h"

#include <cstdio>

#include "platform/clock/clock.h"

namespace tandrel::pieces {

using namespace tandrel::platform;

namespace {

constexpr std::int64_t FirstAfterMs = 1000;
constexpr std::int64_t EveryMs = 250;

}  // namespace

CopyProgress start_progress(std::int64_t total) {
    CopyProgress progress;
    progress.total = total;
    progress.start_ms = clock_ms();
    return progress;
}

// With a start at 0 and reports at 900, 1000, 1200 and 1250 ms, the line is drawn at 1000 and at
// 1250.
bool progress_due(const CopyProgress& progress, std::int64_t now_ms) {
    if (now_ms - progress.start_ms < FirstAfterMs) {
        return false;
    }
    return progress.drawn_ms < 0 || now_ms - progress.drawn_ms >= EveryMs;
}

std::string progress_text(std::int64_t done, std::int64_t total, std::int64_t elapsed_ms) {
    const double percent =
        total > 0 ? 100.0 * static_cast<double>(done) / static_cast<double>(total) : 100.0;
    // No elapsed time counts as 1 ms, so the throughput never divides by zero.
    const double seconds = static_cast<double>(elapsed_ms > 0 ? elapsed_ms : 1) / 1000.0;
    const double mbps = static_cast<double>(done) / seconds / 1048576.0;
    char line[96];
    if (total < 0) {
        std::snprintf(line, sizeof line, "%lld bytes  %.1f MB/s", static_cast<long long>(done),
                      mbps);
    } else {
        std::snprintf(line, sizeof line, "%3d%%  %lld of %lld bytes  %.1f MB/s",
                      static_cast<int>(percent), static_cast<long long>(done),
                      static_cast<long long>(total), mbps);
    }
    return line;
}

ProgressLine::ProgressLine(std::int64_t total, ProgressDraw draw)
    : progress_(start_progress(total)), draw_(draw) {}

ProgressLine::~ProgressLine() {
    end();
}

void ProgressLine::advance(std::int64_t bytes) {
    done_ += bytes;
    const std::int64_t now = clock_ms();
    if (!progress_due(progress_, now)) {
        return;
    }
    progress_.drawn_ms = now;
    const std::int64_t total = progress_.total;
    // A known total caps the count, so the line can't pass 100%; a negative total leaves it
    // uncapped.
    draw_(
        progress_text(total < 0 || done_ < total ? done_ : total, total, now - progress_.start_ms));
}

void ProgressLine::end() {
    // Resetting the mark lets the destructor follow an explicit end() without erasing twice.
    if (progress_.drawn_ms >= 0) {
        draw_({});
        progress_.drawn_ms = -1;
    }
}

}  // namespace tandrel::pieces
