/*
 * Reads the local time of day and a monotonic millisecond count, and naps for a millisecond.
 */
#include <ctime>

#include "platform/platform.h"

ClockTime clock_now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    int second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second stays within the day
    // Whole hundredths, rounded down: 987,654,321 nanoseconds give 98, so the result stays within
    // 0 to 99.
    return {local.tm_hour, local.tm_min, second, static_cast<int>(now.tv_nsec / 10'000'000)};
}

std::int64_t clock_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

void clock_nap() {
    timespec slice{0, 1'000'000};
    nanosleep(&slice, nullptr);
}
