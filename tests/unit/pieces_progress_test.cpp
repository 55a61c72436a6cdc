/*
 * Checks when a copy's progress line is due to be drawn again and what it says.
 */
#include <gtest/gtest.h>

#include "pieces/copyprogress.h"

using namespace tandrel::pieces;

TEST(CopyProgress, DueAfterTheFirstSecondThenFourTimesASecond) {
    struct Case {
        std::int64_t drawn_ms;
        std::int64_t now_ms;
        bool due;
    };
    // The copy starts at 10'000 and -1 means nothing drawn yet. In the last row the clock is
    // behind the last drawing, and nothing is due.
    const Case cases[] = {
        {-1, 10'999, false},    {-1, 11'000, true},      {11'000, 11'249, false},
        {11'000, 11'250, true}, {12'000, 11'500, false},
    };
    for (const Case& c : cases) {
        CopyProgress progress;
        progress.total = 100;
        progress.start_ms = 10'000;
        progress.drawn_ms = c.drawn_ms;
        EXPECT_EQ(progress_due(progress, c.now_ms), c.due) << c.drawn_ms << " " << c.now_ms;
    }
}

TEST(CopyProgress, LineGivesPercentBytesAndThroughput) {
    EXPECT_EQ(progress_text(536870912, 1073741824, 1000),
              " 50%  536870912 of 1073741824 bytes  512.0 MB/s");
    // A megabyte is 1048576 bytes here: 3000000000 bytes in 2 s give 1430.5.
    EXPECT_EQ(progress_text(3000000000, 3000000000, 2000),
              "100%  3000000000 of 3000000000 bytes  1430.5 MB/s");
    // Neither the zero length nor the zero time may be divided by.
    EXPECT_EQ(progress_text(0, 0, 0), "100%  0 of 0 bytes  0.0 MB/s");
    // A stream: no length to take a percentage of.
    EXPECT_EQ(progress_text(3000000000, -1, 2000), "3000000000 bytes  1430.5 MB/s");
}
