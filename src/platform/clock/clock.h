#pragma once
// The time of day and a monotonic clock, and sleeping.

#include <cstdint>

namespace tandrel::platform {

struct ClockTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;
};

/// The local time of day.
ClockTime clock_now();
/// Milliseconds on a monotonic clock.
std::int64_t clock_ms();
/// Sleeps for `milliseconds`; a signal may end the sleep sooner.
void clock_sleep(std::int64_t milliseconds);
/// Sleeps until the time of day reaches its next hundredth of a second; a
/// signal may end the sleep sooner.
void clock_nexthundredth();

}  // namespace tandrel::platform
