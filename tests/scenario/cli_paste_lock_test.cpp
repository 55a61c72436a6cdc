// A paste holds the lock on its series that the cut takes: a cut or another
// paste of the same series meanwhile is told that it is busy. Where the
// series' directory takes no lock file (a write-protected medium) the paste
// goes on without one.
#include <gtest/gtest.h>

#include "cli_support.h"
#include "drivetable.h"
#include "heldchild.h"
#include "pieces/serieslock.h"

using namespace clitest;

namespace {

constexpr std::int64_t MiB = 1 << 20;
const std::string Busy =
    "p/film: the series is busy: another tandrel is cutting, pasting or "
    "repairing it";

/// film.mkv of 3 MiB cut into 3 pieces with their checksum file in tmp/p.
void cutfilm(const TempDir& tmp) {
    tmp.patterned("film.mkv", 3 * MiB);
    tmp.dir("p");
    expectquiet(
        runtandrel({"cut", "film.mkv", "--pieces", "3", "-o", "p", "--checksum"}, tmp.path()));
}

/// A command of tandrel in `dir` that stands still at its first message.
ChildStart held(const fs::path& dir, std::vector<std::string> args) {
    return ChildStart(TANDREL_BIN, dir, {}, std::move(args));
}

TEST(CliPasteLock, ACutOrAPasteOfTheSeriesWhileAPasteRunsIsToldItIsBusy) {
    TempDir tmp;
    cutfilm(tmp);
    // With -v the paste names its first piece once that is read: it stands
    // there, in the middle of the paste.
    HeldChild paste(held(tmp.path(), {"paste", "p/film", "-o", "back", "-v"}));
    ASSERT_TRUE(paste.held());
    expectfailure(runtandrel({"cut", "film.mkv", "--pieces", "2", "-o", "p", "-f"}, tmp.path()),
                  Busy);
    expectfailure(runtandrel({"paste", "p/film.pr2", "-o", "-"}, tmp.path()), Busy);
    const ProgramRun r = paste.finish();
    EXPECT_EQ(r.exitcode, 0) << r.err;
    EXPECT_TRUE(readbytes(tmp.path() / "back") == patternbytes(0, 3 * MiB));
    EXPECT_EQ(names(tmp.path() / "p"),
              (std::vector<std::string>{"film.pr1", "film.pr2", "film.pr3", "film.sha256"}));
}

TEST(CliPasteLock, APasteWhileACutRunsIsToldItIsBusy) {
    TempDir tmp;
    cutfilm(tmp);
    HeldChild cut(held(tmp.path(), {"cut", "film.mkv", "--pieces", "3", "-o", "p", "-f", "-v"}));
    ASSERT_TRUE(cut.held());
    expectfailure(runtandrel({"paste", "p/film", "-o", "back"}, tmp.path()), Busy);
    EXPECT_FALSE(fs::exists(tmp.path() / "back"));
    const ProgramRun r = cut.finish();
    EXPECT_EQ(r.exitcode, 0) << r.err;
    expectquiet(runtandrel({"paste", "p/film", "-o", "back"}, tmp.path()));
}

TEST(CliPasteLock, ALockFileThatAKilledCommandLeftLocksNothing) {
    TempDir tmp;
    cutfilm(tmp);
    tmp.file(fs::path("p") / tandrel::pieces::lock_name("film"), "");
    expectquiet(runtandrel({"paste", "p/film", "-o", "back"}, tmp.path()));
    EXPECT_TRUE(readbytes(tmp.path() / "back") == patternbytes(0, 3 * MiB));
}

TEST(CliPasteLock, APasteFromAWriteProtectedMediumGoesOnWithoutALock) {
    TempDir tmp;
    cutfilm(tmp);
    const fs::path table = tmp / "drives";
    writedrivetable(table, {{'C', {tmp.path()}}, {'A', {tmp.path() / "p", -1, true}}});
    const ProgramRun r = runwithdrives({"paste", "p/film", "-o", "back"}, tmp.path(), table);
    expectquiet(r);
    EXPECT_TRUE(readbytes(tmp.path() / "back") == patternbytes(0, 3 * MiB));
}

}  // namespace
