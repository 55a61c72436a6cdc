// The lock of a series: one holder at a time, whatever the letter case of
// the name, its file gone once it is let go.
#include <gtest/gtest.h>

#include "pieces/serieslock.h"
#include "tempdir.h"

namespace {

using namespace tandrel;
using pieces::LockState;

// Expects no fault whatever the state, so a Busy answer must come without an error just as a Held
// one does.
LockState take(const TempDir& dir, const char* base, pieces::SeriesLock& lock) {
    platform::Fault fault;
    const LockState state = pieces::lock_series(dir.path().string(), base, lock, fault);
    EXPECT_EQ(fault.error, 0) << fault.file;
    return state;
}

TEST(SeriesLock, OneHolderAtATimeUntilItLetsGo) {
    TempDir dir;
    pieces::SeriesLock first;
    ASSERT_EQ(take(dir, "film", first), LockState::Held);
    EXPECT_TRUE(fs::exists(first.path()));
    // `first` stays held through the whole loop, and each `second` ends with its pass, so every
    // spelling meets the same single holder.
    for (const char* same : {"film", "FILM", "Film"}) {
        pieces::SeriesLock second;
        EXPECT_EQ(take(dir, same, second), LockState::Busy) << same;
        EXPECT_FALSE(second.held());
    }
    pieces::SeriesLock other;
    EXPECT_EQ(take(dir, "film2", other), LockState::Held) << "another series is free";
    // Copied before the release, so that the check below does not depend on what the lock reports
    // afterwards.
    const std::string path = first.path();
    first.release();
    EXPECT_FALSE(fs::exists(path));
    pieces::SeriesLock again;
    EXPECT_EQ(take(dir, "film", again), LockState::Held);
}

TEST(SeriesLock, ItsFileHasAShortNameOfItsOwnWhateverTheSeriesName) {
    // The base alone has 250 characters; with ".tandrel-" (9) and ".lock" (5) it would make 264. A
    // limit below 40 leaves at most 25 between them, so the base cannot stand there in full, yet
    // one letter fewer must still give another name.
    const std::string name = pieces::lock_name(std::string(250, 'x'));
    EXPECT_EQ(name, pieces::lock_name(std::string(250, 'X')));
    EXPECT_NE(name, pieces::lock_name(std::string(249, 'x')));
    EXPECT_TRUE(name.starts_with(".tandrel-") && name.ends_with(".lock")) << name;
    EXPECT_LT(name.size(), 40u);
}

TEST(SeriesLock, ADirectoryThatCannotBeWrittenFailsWithTheReason) {
    pieces::SeriesLock lock;
    platform::Fault fault;
    EXPECT_EQ(pieces::lock_series("/nonexistent-dir-of-no-one", "film", lock, fault),
              LockState::Failed);
    EXPECT_TRUE(platform::is_missing(fault.error));
    EXPECT_FALSE(lock.held());
}

}  // namespace
