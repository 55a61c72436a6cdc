// tandrel cut while the world changes around it: the source changing under
// the copy, -f over an old series, a second cut of the same series, a
// medium filling up. Each cut here stops at its first message (-v names the
// first piece once it is written) until the test has done its part.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <map>

#include "cli_support.h"
#include "drivetable.h"
#include "heldchild.h"
#include "pieces/serieslock.h"

using namespace clitest;
using namespace std::chrono_literals;

namespace {

constexpr std::int64_t MiB = 1 << 20;

/// A cut run in `dir` with -v, that waits after its first piece.
ChildStart held_cut(const fs::path& dir, std::vector<std::string> args,
                    const fs::path& table = {}) {
    args.insert(args.begin(), "cut");
    args.push_back("-v");
    return ChildStart(table.empty() ? TANDREL_BIN : TANDREL_TEST_BIN, dir, table, args);
}

/// The files of `dir` and their bytes, but for `left_out`.
std::map<std::string, std::string> contents(const fs::path& dir, const std::string& left_out) {
    std::map<std::string, std::string> files;
    for (const std::string& name : names(dir)) {
        if (name != left_out) {
            files[name] = readbytes(dir / name);
        }
    }
    return files;
}

/// What is done to the source while the cut stands after its first piece,
/// and what the cut then says.
struct SourceChange {
    const char* name;
    void (*change)(const fs::path& source);
    const char* message;
};

std::ostream& operator<<(std::ostream& out, const SourceChange& c) {
    return out << c.name;
}

class CliCutSourceChange : public testing::TestWithParam<SourceChange> {};

TEST_P(CliCutSourceChange, EndsTheCutAndKeepsNoPiece) {
    const SourceChange& c = GetParam();
    TempDir tmp;
    tmp.patterned("src.bin", 3 * MiB);
    HeldChild cut(held_cut(tmp.path(), {"src.bin", "--size", "1M"}));
    ASSERT_TRUE(cut.held());
    c.change(tmp.path() / "src.bin");
    const ProgramRun r = cut.finish();
    EXPECT_EQ(r.exitcode, 1);
    EXPECT_TRUE(r.err.ends_with("tandrel: src.bin: " + std::string(c.message) + "\n")) << r.err;
    EXPECT_EQ(names(tmp.path()), std::vector<std::string>{"src.bin"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, CliCutSourceChange,
    testing::Values(
        SourceChange{"Shrinks",
                     [](const fs::path& source) { fs::resize_file(source, 3 * MiB / 2); },
                     "ended before its last byte: it changed while it was read"},
        SourceChange{"Grows",
                     [](const fs::path& source) {
                         std::ofstream(source, std::ios::binary | std::ios::app) << "more";
                     },
                     "changed while it was cut: it had 3145728 bytes and has 3145732 now; no "
                     "piece is kept"},
        SourceChange{"IsWrittenToInPlace",
                     [](const fs::path& source) {
                         std::fstream f(source, std::ios::binary | std::ios::in | std::ios::out);
                         f.seekp(2 * MiB + 10);
                         f.put('!');
                         f.close();
                         fs::last_write_time(source, fs::last_write_time(source) + 10s);
                     },
                     "changed while it was cut: it was written to meanwhile; no piece is kept"}));

/// An old series of src.bin in four pieces with its checksum file; src.bin
/// then holds 3 MiB of other bytes, for a cut into three.
void old_series(const TempDir& tmp) {
    tmp.file("src.bin", std::string(7 * MiB / 2, 'o'));
    expectquiet(runtandrel({"cut", "src.bin", "--size", "1M"}, tmp.path()));
    tmp.patterned("src.bin", 3 * MiB);
}

struct ForceEnd {
    const char* name;
    int signal;  ///< sent to the cut; 0: its source shrinks instead
    int exitcode;
};

std::ostream& operator<<(std::ostream& out, const ForceEnd& c) {
    return out << c.name;
}

class CliCutForceFails : public testing::TestWithParam<ForceEnd> {};

TEST_P(CliCutForceFails, LeavesTheOldSeriesWhole) {
    const ForceEnd& c = GetParam();
    TempDir tmp;
    old_series(tmp);
    const auto before = contents(tmp.path(), "src.bin");
    HeldChild cut(held_cut(tmp.path(), {"src.bin", "--size", "1M", "-f"}));
    ASSERT_TRUE(cut.held());
    if (c.signal != 0) {
        ASSERT_EQ(::kill(cut.pid(), c.signal), 0);
    } else {
        fs::resize_file(tmp.path() / "src.bin", MiB);
    }
    EXPECT_EQ(cut.finish().exitcode, c.exitcode);
    auto after = contents(tmp.path(), "src.bin");
    // Only a killed cut, which cannot clean up, leaves its first new piece
    // beside the old series under a name of its own, and its lock file.
    std::erase_if(after, [&](const auto& file) {
        return c.signal == SIGKILL &&
               (file.first.starts_with(".src.") || file.first == tandrel::pieces::lock_name("src"));
    });
    EXPECT_TRUE(after == before) << testing::PrintToString(names(tmp.path()));
    // The next cut takes the place of the old series, whatever was left.
    tmp.patterned("src.bin", 3 * MiB);
    expectquiet(runtandrel({"cut", "src.bin", "--size", "1M", "-f"}, tmp.path()));
    EXPECT_EQ(names(tmp.path()),
              (std::vector<std::string>{"src.bin", "src.pr1", "src.pr2", "src.pr3", "src.sha256"}));
}

INSTANTIATE_TEST_SUITE_P(Table, CliCutForceFails,
                         testing::Values(ForceEnd{"SourceShrinks", 0, 1},
                                         ForceEnd{"Terminated", SIGTERM, 128 + SIGTERM},
                                         ForceEnd{"Interrupted", SIGINT, 128 + SIGINT},
                                         ForceEnd{"Killed", SIGKILL, 128 + SIGKILL}));

TEST(CliCutForce, ACompleteCutRemovesTheOldSeriesBeyondItsLastPiece) {
    // Without the old src.pr4, list and the manual's join by pattern would
    // take it for a part of the new series.
    for (const char* sums : {"--checksum", "--no-checksum"}) {
        SCOPED_TRACE(sums);
        TempDir tmp;
        old_series(tmp);
        expectquiet(runtandrel({"cut", "src.bin", "--size", "1M", "-f", sums}, tmp.path()));
        std::vector<std::string> expected{"src.bin", "src.pr1", "src.pr2", "src.pr3"};
        if (std::string(sums) == "--checksum") {
            expected.push_back("src.sha256");
        }
        EXPECT_EQ(names(tmp.path()), expected);
        expectcut(tmp.path(), "src", 3 * MiB, MiB);
        EXPECT_EQ(runtandrel({"list", "src"}, tmp.path()).exitcode, 0);
    }
}

TEST(CliCutForce, WithoutItAnOldPieceBeyondTheNewLastOneIsRefused) {
    TempDir tmp;
    old_series(tmp);
    for (const char* piece : {"src.pr1", "src.pr2", "src.pr3", "src.sha256"}) {
        fs::remove(tmp.path() / piece);
    }
    expectfailure(runtandrel({"cut", "src.bin", "--size", "1M"}, tmp.path()),
                  "src.pr4: exists already and would lie beyond the new last piece (-f removes "
                  "it)");
    EXPECT_EQ(names(tmp.path()), (std::vector<std::string>{"src.bin", "src.pr4"}));
}

TEST(CliCutLock, ASecondCutOfTheSameSeriesIsToldItIsBusy) {
    // a.bin and a.dat both make the series "a".
    TempDir tmp;
    tmp.patterned("a.bin", 3 * MiB);
    tmp.file("a.dat", std::string(MiB + 1, 'd'));
    HeldChild first(held_cut(tmp.path(), {"a.bin", "--size", "1M", "-f"}));
    ASSERT_TRUE(first.held());
    expectfailure(runtandrel({"cut", "a.dat", "--size", "1M", "-f"}, tmp.path()),
                  "a: the series is busy: another tandrel is cutting, pasting or repairing it");
    const ProgramRun r = first.finish();
    EXPECT_EQ(r.exitcode, 0) << r.err;
    expectcut(tmp.path(), "a", 3 * MiB, MiB);
    EXPECT_EQ(names(tmp.path()),
              (std::vector<std::string>{"a.bin", "a.dat", "a.pr1", "a.pr2", "a.pr3", "a.sha256"}));
}

TEST(CliCutLock, ALockFileThatAKilledCutLeftLocksNothing) {
    TempDir tmp;
    tmp.patterned("a.bin", 1000);
    tmp.file(tandrel::pieces::lock_name("a"), "");
    expectquiet(runtandrel({"cut", "a.bin", "--pieces", "2"}, tmp.path()));
    EXPECT_EQ(names(tmp.path()), (std::vector<std::string>{"a.bin", "a.pr1", "a.pr2", "a.sha256"}));
}

/// The test executable's drives: C: the temporary directory, D: its
/// directory "small" of `capacity` bytes.
fs::path small_drive(const TempDir& tmp, std::int64_t capacity) {
    tmp.dir("small");
    const fs::path table = tmp.path() / "drives";
    writedrivetable(table, {{'C', {tmp.path()}}, {'D', {tmp.path() / "small", capacity}}});
    return table;
}

TEST(CliCutMedium, ASmallMediumIsRefusedBeforeAnythingIsWritten) {
    TempDir tmp;
    tmp.patterned("src.bin", 20000);
    const fs::path table = small_drive(tmp, 16384);
    const ProgramRun r =
        runwithdrives({"cut", "src.bin", "--pieces", "2", "-o", "small"}, tmp.path(), table);
    expectfailure(r, "small: not enough free space: 20030 bytes needed, 16384 free");
    EXPECT_TRUE(names(tmp.path() / "small").empty());
}

TEST(CliCutMedium, AMediumThatFillsUpMeanwhileLeavesNoPieceBehind) {
    TempDir tmp;
    tmp.patterned("src.bin", 40000);
    const fs::path table = small_drive(tmp, 65536);
    HeldChild cut(held_cut(tmp.path(), {"src.bin", "--size", "10000", "-o", "small"}, table));
    ASSERT_TRUE(cut.held());
    tmp.file("small/filler", std::string(50000, 'f'));
    const ProgramRun r = cut.finish();
    EXPECT_EQ(r.exitcode, 1);
    EXPECT_TRUE(r.err.ends_with("tandrel: small/src.pr2: No space left on device\n")) << r.err;
    EXPECT_EQ(names(tmp.path() / "small"), std::vector<std::string>{"filler"});
}

TEST(CliCutMedium, AReadOnlyMediumIsNamedSoBeforeAnythingIsTried) {
    const std::string message =
        "tandrel: small: is on a read-only file system: no piece can be written there\n";
    {
        SCOPED_TRACE("a write-protected test drive");
        TempDir tmp;
        tmp.patterned("src.bin", 1000);
        tmp.dir("small");
        const fs::path table = tmp.path() / "drives";
        writedrivetable(table, {{'C', {tmp.path()}}, {'D', {tmp.path() / "small", -1, true}}});
        const ProgramRun r =
            runwithdrives({"cut", "src.bin", "--pieces", "2", "-o", "small"}, tmp.path(), table);
        EXPECT_EQ(r.exitcode, 1);
        EXPECT_EQ(r.err, message);
        EXPECT_TRUE(names(tmp.path() / "small").empty());
    }
    SCOPED_TRACE("a file system mounted read-only (as root)");
    TempDir tmp;
    tmp.patterned("src.bin", 1000);
    tmp.dir("small");
    const ProgramRun r =
        runmounting("mount -t tmpfs -o ro,size=1m none small 2>/dev/null || exit 77\n" +
                        std::string(TANDREL_BIN) +
                        " cut src.bin --pieces 2 -o small 2>&1; echo $?; ls -A small; umount small",
                    tmp.path());
    if (r.exitcode == 77) {
        GTEST_SKIP() << "no tmpfs mount here (needs root)";
    }
    EXPECT_EQ(r.out, message + "1\n");
}

TEST(CliCutMedium, ANameTheFileSystemRefusesIsNamedSoBeforeAnythingIsWritten) {
    // exFAT holds no '?' in a name; through FUSE creating one says "No such
    // file or directory". An image of its own on a loop device, as root.
    TempDir tmp;
    tmp.patterned("q?.bin", 1000);
    tmp.dir("stick");
    const ProgramRun r = runmounting(
        "command -v mkfs.exfat >/dev/null && command -v mount.exfat-fuse >/dev/null || exit 77\n"
        "truncate -s 16M stick.img && mkfs.exfat stick.img >/dev/null 2>&1 || exit 77\n"
        "dev=$(losetup -f --show stick.img 2>/dev/null) || exit 77\n"
        "mount.exfat-fuse \"$dev\" stick >/dev/null 2>&1 || { losetup -d \"$dev\"; exit 77; }\n" +
            std::string(TANDREL_BIN) +
            " cut 'q?.bin' --pieces 2 -o stick 2>&1; echo $?; ls -A stick\n"
            "umount stick; losetup -d \"$dev\"",
        tmp.path());
    if (r.exitcode == 77) {
        GTEST_SKIP() << "no exFAT stick here (needs root, exfatprogs and exfat-fuse)";
    }
    EXPECT_EQ(r.out,
              "tandrel: stick/q?.pr1: the file system refuses this name (No such file or "
              "directory)\n1\n");
}

}  // namespace
