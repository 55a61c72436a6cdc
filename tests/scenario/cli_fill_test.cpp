// tandrel cut FILE --fill DIR...: one piece on each stick, as large as the
// stick takes, pasted back with --from whatever order the sticks are named
// in; refused, before anything is written, when the sticks are too small,
// when one holds the source or two are one medium. The sticks are tmpfs
// media the test mounts under a /media directory of its own (as root).
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <string>
#include <vector>

#include "cli_support.h"
#include "sticks.h"

using namespace clitest;

namespace {

/// The data bytes a piece takes on the stick at `root`: its free space less
/// the 50 bytes a cut to disks leaves free, and less the blocks of
/// `kept` bytes (the checksum file's).
std::int64_t piece_room(const std::string& root, std::int64_t kept = 0) {
    struct statvfs figures {};
    EXPECT_EQ(statvfs(root.c_str(), &figures), 0);
    const auto block = static_cast<std::int64_t>(figures.f_frsize);
    return static_cast<std::int64_t>(figures.f_bavail) * block -
           (kept + block - 1) / block * block - 50;
}

using CliFill = StickTest;

TEST_F(CliFill, ThreeSticksOfDifferentSizesAndBackFromThemInAnyOrder) {
    const std::string a = sticks->plug("a", 100 << 10);
    const std::string b = sticks->plug("b", 150 << 10);
    const std::string c = sticks->plug("c", 200 << 10);
    // The first stick keeps a block for the checksum file.
    const std::int64_t room_a = piece_room(a, 1), room_b = piece_room(b);
    const std::int64_t size = room_a + room_b + 20000;
    tmp.patterned("film.mkv", size);
    expectquiet(runtandrel({"cut", "film.mkv", "--fill", a, b, c}, tmp.path()));
    EXPECT_EQ(filesize(a + "/film.pr1"), 15 + room_a);
    EXPECT_EQ(filesize(b + "/film.pr2"), 15 + room_b);
    EXPECT_EQ(filesize(c + "/film.pr3"), 15 + 20000);
    EXPECT_EQ(readat(c + "/film.pr3", 14, 1), "\x01");
    EXPECT_TRUE(fs::exists(a + "/film.sha256"));
    for (const auto& order : std::vector<std::vector<std::string>>{{c, a, b}, {b, c, a}}) {
        fs::remove(tmp / "back.mkv");
        std::vector<std::string> args{"paste", "film", "-o", "back.mkv", "--from"};
        args.insert(args.end(), order.begin(), order.end());
        expectquiet(runtandrel(args, tmp.path()));
        EXPECT_TRUE(readbytes(tmp / "back.mkv") == patternbytes(0, size));
    }
}

TEST_F(CliFill, RefusedWhenTheSticksAreTooSmallSayingHowManyBytesAreMissing) {
    const std::string a = sticks->plug("a", 64 << 10);
    const std::string b = sticks->plug("b", 64 << 10);
    const std::int64_t size = piece_room(a, 1) + piece_room(b) + 1234;
    tmp.patterned("film.mkv", size);
    expectfailure(runtandrel({"cut", "film.mkv", "--fill", a, b}, tmp.path()),
                  "film.mkv: does not fit: the directories hold 1234 bytes too few");
    EXPECT_TRUE(fs::is_empty(a));
    EXPECT_TRUE(fs::is_empty(b));
}

TEST_F(CliFill, RefusedWhenAStickHoldsTheSourceOrTwoDirectoriesShareOne) {
    const std::string a = sticks->plug("a", 200 << 10);
    const std::string b = sticks->plug("b", 200 << 10);
    writebytes(b + "/film.mkv", patternbytes(0, 100000));
    expectfailure(
        runtandrel({"cut", b + "/film.mkv", "--fill", a, b}, tmp.path()),
        b + ": is on the medium of " + b + "/film.mkv: no piece goes on its source's medium");
    fs::create_directory(a + "/sub");
    tmp.patterned("film.mkv", 100000);
    expectfailure(
        runtandrel({"cut", "film.mkv", "--fill", a, a + "/sub"}, tmp.path()),
        a + "/sub: is on the same medium as " + a + ": each piece needs a medium of its own");
    EXPECT_EQ(names(fs::path(a)), std::vector<std::string>{"sub"});
    EXPECT_EQ(names(fs::path(b)), std::vector<std::string>{"film.mkv"});
}

TEST_F(CliFill, AStickNeverSeenAgainIsRebuiltFromTheRecoveryPieceAfterTheData) {
    const std::string a = sticks->plug("a", 100 << 10);
    const std::string b = sticks->plug("b", 100 << 10);
    const std::string c = sticks->plug("c", 100 << 10);
    const std::int64_t size = piece_room(a) + 30000;
    tmp.patterned("film.mkv", size);
    expectquiet(runtandrel({"cut", "film.mkv", "--parity", "1", "--fill", a, b, c}, tmp.path()));
    // Two data pieces, then the recovery piece on the stick after them.
    EXPECT_EQ(names(fs::path(a)), (std::vector<std::string>{"film.pr1", "film.sha256"}));
    EXPECT_EQ(names(fs::path(b)), std::vector<std::string>{"film.pr2"});
    EXPECT_EQ(names(fs::path(c)), std::vector<std::string>{"film.pa1"});
    sticks->unplug("a");
    const ProgramRun r =
        runtandrel({"paste", "film", "-o", "back.mkv", "--from", c, b}, tmp.path());
    EXPECT_EQ(r.exitcode, 0) << r.err;
    EXPECT_EQ(r.err, "tandrel: rebuilt film.pr1 from the recovery pieces\n");
    EXPECT_TRUE(readbytes(tmp / "back.mkv") == patternbytes(0, size));
}

}  // namespace
