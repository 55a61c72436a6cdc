/*
 * Gives the clock reading as seconds since midnight: 01:02:03.50 becomes 3723.5.
 */
#include "dialogue/dialogue.h"
#include "platform/clock/clock.h"

namespace tandrel::dialogue {

using namespace tandrel::platform;

double timeofday() {
    const ClockTime t = clock_now();
    return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.hundredths * 0.01;
}

}  // namespace tandrel::dialogue
