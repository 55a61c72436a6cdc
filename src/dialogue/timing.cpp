// The clock reading and the pauses that rest on it.
#include <cmath>

#include "dialogue/dialogue.h"
#include "platform/clock/clock.h"

namespace tandrel::dialogue {

using namespace tandrel::platform;

namespace {

/// Sleeps until the clock shows a reading other than `reading` and gives it.
double next_tick(double reading) {
    double now = timeofday();
    while (now == reading) {
        clock_nexthundredth();
        now = timeofday();
    }
    return now;
}

/// Sleeps towards the end of a wait of which `left` milliseconds remain on
/// the clock: all of them at once, or within the last hundredth until the
/// clock's next step, the earliest moment the wait can end.
void sleep_towards_end(double left) {
    if (left >= 1) {
        clock_sleep(static_cast<std::int64_t>(std::ceil(left)));
    } else {
        clock_nexthundredth();
    }
}

}  // namespace

double timeofday() {
    const ClockTime t = clock_now();
    return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.hundredths * 0.01;
}

double elapsed_seconds(double start, double now) {
    if (now < start) {
        // The clock has passed midnight.
        return (86400 - start) + now;
    }
    return now - start;
}

void waitms(std::uint16_t milliseconds) {
    double start = timeofday();
    if (milliseconds > 0) {
        // The clock moves in hundredths: counting from its next step keeps a
        // wait from ending up to 10 ms short of what was asked.
        start = next_tick(start);
    }
    double waited = elapsed_seconds(start, timeofday()) * 1000;
    while (waited < milliseconds) {
        sleep_towards_end(milliseconds - waited);
        waited = elapsed_seconds(start, timeofday()) * 1000;
    }
}

}  // namespace tandrel::dialogue
