/*
 * Compares the platform clock with the host's local time and measures its two waits with the
 * steady clock, which changes to the system time do not disturb. The upper bounds leave slack for
 * scheduling, so a heavily loaded machine can still exceed them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "platform/clock/clock.h"

using namespace tandrel::platform;

namespace {

int secondsofday(int hour, int minute, int second) {
    return hour * 3600 + minute * 60 + second;
}

TEST(Clock, NowIsTheLocalTimeOfDay) {
    std::time_t host = std::time(nullptr);
    std::tm local{};
    localtime_r(&host, &local);
    ClockTime now = clock_now();
    int expected = secondsofday(local.tm_hour, local.tm_min, local.tm_sec);
    int got = secondsofday(now.hour, now.minute, now.second);
    // Adding a day before the remainder handles midnight: expected 86399 and got 1 give 2. A clock
    // that lags by one second gives 86399 and fails.
    int apart = (got - expected + 86400) % 86400;
    EXPECT_LE(apart, 2);
    EXPECT_GE(now.hundredths, 0);
    EXPECT_LE(now.hundredths, 99);
}

TEST(Clock, NextHundredthIsTheClocksNextStep) {
    for (int i = 0; i < 20; ++i) {
        const ClockTime first = clock_now();
        const auto start = std::chrono::steady_clock::now();
        clock_nexthundredth();
        const auto slept = std::chrono::steady_clock::now() - start;
        const ClockTime later = clock_now();
        // Hundredths repeat after a full second; the limit below keeps the wait far shorter than
        // that.
        EXPECT_NE(later.hundredths, first.hundredths);
        EXPECT_LT(slept, std::chrono::milliseconds(60));
    }
}

TEST(Clock, SleepLastsWhatIsAsked) {
    for (const int ms : {0, 1, 30, 120}) {
        SCOPED_TRACE(ms);
        const auto start = std::chrono::steady_clock::now();
        clock_sleep(ms);
        const auto slept = std::chrono::steady_clock::now() - start;
        EXPECT_GE(slept, std::chrono::milliseconds(ms));
        EXPECT_LT(slept, std::chrono::milliseconds(ms + 50));
    }
}

}  // namespace
