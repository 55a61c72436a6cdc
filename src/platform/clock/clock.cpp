#include <ctime>

#include "platform/clock/clock.h"

namespace tandrel::platform {

namespace {

constexpr long NanosPerHundredth = 10'000'000;

}  // namespace

ClockTime clock_now() {
    // The time zone is read once; localtime_r does not look at it again.
    static const bool zoneread = (tzset(), true);
    (void)zoneread;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    int second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second stays within the day
    return {local.tm_hour, local.tm_min, second, static_cast<int>(now.tv_nsec / NanosPerHundredth)};
}

std::int64_t clock_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

void clock_sleep(std::int64_t milliseconds) {
    if (milliseconds <= 0) {
        return;
    }
    const timespec span{static_cast<std::time_t>(milliseconds / 1000),
                        static_cast<long>(milliseconds % 1000) * 1'000'000};
    nanosleep(&span, nullptr);
}

void clock_nexthundredth() {
    timespec next{};
    clock_gettime(CLOCK_REALTIME, &next);
    next.tv_nsec = (next.tv_nsec / NanosPerHundredth + 1) * NanosPerHundredth;
    if (next.tv_nsec >= 1'000'000'000) {
        next.tv_sec += 1;
        next.tv_nsec -= 1'000'000'000;
    }
    // The time of day counts on the real-time clock: sleep to its next step.
    clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &next, nullptr);
}

}  // namespace tandrel::platform
