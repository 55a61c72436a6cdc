#include <cmath>

#include "dialogue/dialogue.h"
#include "platform/clock/clock.h"

namespace tandrel::dialogue {

using namespace tandrel::platform;

namespace {

/// Sleeps until the clock shows a reading other than `reading` and gives it.
double nexttick(double reading) {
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
void sleepfor(double left) {
    if (left >= 1) {
        clock_sleep(static_cast<std::int64_t>(std::ceil(left)));
    } else {
        clock_nexthundredth();
    }
}

}  // namespace

void waitms(std::uint16_t milliseconds) {
    double start = timeofday();
    if (milliseconds > 0) {
        // The clock moves in hundredths: counting from its next step keeps a
        // wait from ending up to 10 ms short of what was asked.
        start = nexttick(start);
    }
    double waited = elapsedseconds(start, timeofday()) * 1000;
    while (waited < milliseconds) {
        sleepfor(milliseconds - waited);
        waited = elapsedseconds(start, timeofday()) * 1000;
    }
}

}  // namespace tandrel::dialogue
