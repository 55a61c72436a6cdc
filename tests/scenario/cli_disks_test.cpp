// tandrel cut FILE --disks and paste NAME --disks -o OUTPUT: one stick
// after another, each mounted by the test only once the program has asked
// for it, as a desktop mounts a plugged stick; a stick offered twice is
// refused; the paste takes the sticks in any order and rebuilds the piece
// of a stick never mounted again from a recovery piece. Ctrl+C while the
// cut waits leaves the disks done as they are. The sticks are tmpfs media
// under a /media directory of the test's own, in a mount namespace of its
// own (as root).
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <csignal>
#include <string>
#include <vector>

#include "cli_support.h"
#include "sticks.h"

using namespace clitest;

namespace {

constexpr const char* Waiting = "; waiting for a medium to be mounted ...";

using CliDisks = StickTest;

/// Cuts film.mkv of `size` bytes onto `disks` sticks of `stick` bytes named
/// s1, s2 ..., each plugged when its disk is asked for and taken out when
/// done.
void cut_onto_sticks(Sticks& sticks, const TempDir& tmp, std::int64_t size, std::int64_t stick,
                     int disks, std::vector<std::string> options = {}) {
    tmp.patterned("film.mkv", size);
    std::vector<std::string> args{"cut", "film.mkv", "--disks"};
    args.insert(args.end(), options.begin(), options.end());
    Scenario s = Scenario::withArgs(tmp.path(), args);
    for (int disk = 1; disk <= disks; ++disk) {
        const std::string name = "s" + std::to_string(disk);
        s.expect("insert disk " + std::to_string(disk));
        s.expect(Waiting);
        sticks.plug(name, stick);
        s.expect("disk " + std::to_string(disk) + " done: remove it");
        sticks.take_out(name);
    }
    EXPECT_EQ(s.exitcode(), 0) << s.output();
}

TEST_F(CliDisks, EachStickMountedAfterThePromptAndOneOfferedTwiceRefused) {
    const std::int64_t size = 300000;
    tmp.patterned("film.mkv", size);
    Scenario s = Scenario::withArgs(tmp.path(), {"cut", "film.mkv", "--disks"});
    s.expect(std::string("tandrel: insert disk 1") + Waiting + "\n");
    // A stick mounted before the prompt is never taken: only a new one.
    const std::string s1 = sticks->plug("s1", 128 << 10);
    s.expect("tandrel: disk 1 done: remove it\n");
    s.expect(std::string("tandrel: insert disk 2 of about 3") + Waiting + "\n");
    sticks->take_out("s1");
    // A write-protected stick is refused; once it is, the program has seen
    // that s1 is gone, however late it looked.
    const std::string locked = sticks->plug_read_only("locked", 128 << 10);
    s.expect("tandrel: " + locked + ": is read-only: insert another\n");
    sticks->unplug("locked");
    // The same stick again: it holds disk 1.
    sticks->replug("s1");
    s.expect("tandrel: " + s1 + ": holds disk 1 of this cut: insert another\n");
    sticks->take_out("s1");
    sticks->plug("s2", 128 << 10);
    s.expect("tandrel: disk 2 done: remove it\n");
    s.expect("insert disk 3 of about 3");
    sticks->take_out("s2");
    const std::string s3 = sticks->plug("s3", 128 << 10);
    s.expect("tandrel: disk 3 done: remove it\n");
    EXPECT_EQ(s.exitcode(), 0) << s.output();
    // The last disk holds the last piece and the checksum file.
    EXPECT_EQ(names(fs::path(s3)), (std::vector<std::string>{"film.pr3", "film.sha256"}));
    EXPECT_EQ(readat(s3 + "/film.pr3", 14, 1), "\x01");
    sticks->replug("s1");
    sticks->replug("s2");
    const std::vector<std::string> from{sticks->root("s2"), s3, s1};
    std::vector<std::string> args{"paste", "film", "-o", "back.mkv", "--from"};
    args.insert(args.end(), from.begin(), from.end());
    expectquiet(runtandrel(args, tmp.path()));
    EXPECT_TRUE(readbytes(tmp / "back.mkv") == patternbytes(0, size));
}

TEST_F(CliDisks, CtrlCWhileWaitingLeavesTheDisksDoneAndSaysWhichTheyAre) {
    tmp.patterned("film.mkv", 300000);
    Scenario s = Scenario::withArgs(tmp.path(), {"cut", "film.mkv", "--disks"});
    s.expect(std::string("insert disk 1") + Waiting);
    const std::string s1 = sticks->plug("s1", 128 << 10);
    s.expect("disk 1 done: remove it");
    s.expect(std::string("insert disk 2 of about 3") + Waiting);
    s.signal(SIGINT);
    s.expect("tandrel: interrupted while waiting for disk 2: disk 1 is done and stays as it is\n");
    EXPECT_EQ(s.exitcode(), 128 + SIGINT);
    EXPECT_EQ(names(fs::path(s1)), std::vector<std::string>{"film.pr1"});
    EXPECT_EQ(filesize(s1 + "/film.pr1"), (128 << 10) - 50 + 15);
    EXPECT_EQ(readat(s1 + "/film.pr1", 14, 1), std::string(1, '\0'));
}

/// Pastes film from the sticks `order` (plugged in that order, each taken
/// out once read), the output back.mkv; the paste's output.
std::string paste_from_sticks(Sticks& sticks, const TempDir& tmp,
                              const std::vector<std::string>& order) {
    Scenario s = Scenario::withArgs(tmp.path(), {"paste", "film", "--disks", "-o", "back.mkv"});
    for (const std::string& stick : order) {
        s.expect(Waiting);
        sticks.replug(stick);
        s.expect(": remove it\n");
        sticks.take_out(stick);
    }
    EXPECT_EQ(s.exitcode(), 0) << s.output();
    return s.output();
}

TEST_F(CliDisks, PasteTakesTheSticksInAnyOrderAndSaysWhatIsMissing) {
    const std::int64_t size = 300000;
    cut_onto_sticks(*sticks, tmp, size, 128 << 10, 3);
    const std::string out = paste_from_sticks(*sticks, tmp, {"s3", "s1", "s2"});
    EXPECT_NE(out.find("tandrel: insert a disk of film" + std::string(Waiting)), std::string::npos)
        << out;
    EXPECT_NE(out.find("film.pr3 and film.sha256 read from " + sticks->root("s3") + ": remove it"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("insert a disk of film (still missing: disks 1 and 2 of 3)"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("insert a disk of film (still missing: disk 2 of 3)"), std::string::npos)
        << out;
    EXPECT_TRUE(readbytes(tmp / "back.mkv") == patternbytes(0, size));
    EXPECT_EQ(names(tmp.path()), (std::vector<std::string>{"back.mkv", "film.mkv"}));
}

TEST_F(CliDisks, AStickNeverMountedAgainIsRebuiltFromTheRecoveryDisk) {
    const std::int64_t size = 300000;
    cut_onto_sticks(*sticks, tmp, size, 128 << 10, 4, {"--parity", "1"});
    EXPECT_EQ(names(fs::path(sticks->store("s4"))),
              (std::vector<std::string>{"film.pa1", "film.sha256"}));
    // Stick 2 is lost; the recovery stick comes first.
    const std::string out = paste_from_sticks(*sticks, tmp, {"s4", "s3", "s1"});
    EXPECT_NE(out.find("(still missing: disks 1, 2 and 3 of 3; with the recovery disk read, any "
                       "2 of them will do)"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("tandrel: rebuilt film.pr2 from the recovery pieces\n"), std::string::npos)
        << out;
    EXPECT_TRUE(readbytes(tmp / "back.mkv") == patternbytes(0, size));
}

}  // namespace
