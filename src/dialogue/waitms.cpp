#include "dialogue/dialogue.h"
#include "platform/platform.h"

namespace {

/// Naps until the clock shows a reading other than `reading` and gives it.
double nexttick(double reading) {
    double now = timeofday();
    while (now == reading) {
        clock_nap();
        now = timeofday();
    }
    return now;
}

}  // namespace

void waitms(std::uint16_t milliseconds) {
    double start = timeofday();
    if (milliseconds > 0) {
        // The clock moves in hundredths: counting from its next step keeps a
        // wait from ending up to 10 ms short of what was asked.
        start = nexttick(start);
    }
    double now = timeofday();
    while (elapsedseconds(start, now) * 1000 < milliseconds) {
        clock_nap();
        now = timeofday();
    }
}
