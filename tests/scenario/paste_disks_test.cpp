// Pasting a big file back from a series of disks in one drive.
#include <sys/stat.h>

#include "paste_support.h"

using namespace pastetest;

namespace {

/// Puts disk n into drive A and answers its prompt.
void insert(Scenario& s, const TempDir& tmp, int n) {
    // The prompt must be seen before the disk is changed; otherwise the swap could happen while
    // the previous piece is still being read. The key comes last because it makes the program look
    // at the drive.
    s.expect(diskprompt(n));
    s.drive('A', tmp.path() / ("DISK" + std::to_string(n)));
    s.key('\n');
}

}  // namespace

// The normal course: each disk is asked for, inserted and pasted in turn. The drive letter is
// given in lower case, which must work as well.
TEST(PasteFromDisks, ThreeDisksIntoTheDestination) {
    TempDir tmp;
    const auto parts = makedisks(tmp, 3, 900);
    tmp.dir("OUT");
    Scenario s = Scenario::withDriveC(tmp.path());
    diskpaste(s, 'a', "MOVIE.MPG", "C:\\OUT");
    for (int n = 1; n <= 3; ++n) {
        insert(s, tmp, n);
        s.expect("Pasting of 900 bytes in C:\\OUT\\MOVIE.MPG ...");
    }
    s.expect("Pasting successfully completed!");
    s.expect("Push <<Enter>>");
    s.line("");
    menuexit(s);
    // Piece 3 is flagged last, so the program may not ask for a fourth disk.
    EXPECT_EQ(s.output().find(diskprompt(4)), std::string::npos);
    EXPECT_EQ(readbytes(tmp.path() / "OUT/MOVIE.MPG"), joined(parts));
}

// A disk without the wanted piece does not end the paste: the same number is asked for again, as
// often as needed. In the first case the drive holds only MOVIE.pr2 while MOVIE.pr1 is wanted.
TEST(PasteFromDisks, UnreadableDiskIsAskedForAgain) {
    struct Case {
        const char* what;
        void (*spoil)(Scenario& s, const TempDir& tmp);
    };
    const std::vector<Case> cases = {
        {"disk 2 in the drive",
         [](Scenario& s, const TempDir& tmp) { s.drive('A', tmp.path() / "DISK2"); }},
        {"no piece on the disk",
         [](Scenario&, const TempDir& tmp) { fs::remove(tmp.path() / "DISK1/MOVIE.pr1"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const auto parts = makedisks(tmp, 2, 400);
        // A second copy of piece 1 is kept apart from the disks, because one of the cases removes
        // the copy on DISK1.
        tmp.file("GOOD/MOVIE.pr1", piece(parts[0], false));
        tmp.dir("OUT");
        Scenario s = Scenario::withDriveC(tmp.path());
        s.drive('A', tmp.path() / "DISK1");
        diskpaste(s, 'A', "MOVIE.MPG", "C:\\OUT");
        s.expect(diskprompt(1));
        // Spoiling happens between the prompt and the key, so the program finds the bad state at
        // its first look.
        c.spoil(s, tmp);
        s.key('\n');
        s.expect(WrongDisk);
        s.expect(diskprompt(1));
        s.drive('A', tmp.path() / "GOOD");
        s.key(' ');  // any key looks at the disk
        s.expect("Pasting of 400 bytes in C:\\OUT\\MOVIE.MPG ...");
        insert(s, tmp, 2);
        s.expect("Pasting successfully completed!");
        s.line("");
        menuexit(s);
        EXPECT_EQ(readbytes(tmp.path() / "OUT/MOVIE.MPG"), joined(parts));
    }
}

// Disk 1 is in the drive and good, but Esc must win over it. The empty OUT shows that the rebuilt
// file is not made before a first piece has been accepted.
TEST(PasteFromDisks, EscAtTheFirstDiskCreatesNothing) {
    TempDir tmp;
    makedisks(tmp, 2, 100);
    tmp.dir("OUT");
    Scenario s = Scenario::withDriveC(tmp.path());
    diskpaste(s, 'A', "MOVIE.MPG", "C:\\OUT");
    s.expect(diskprompt(1));
    s.drive('A', tmp.path() / "DISK1");
    s.keys(Scenario::Esc);
    menuexit(s);
    EXPECT_TRUE(fs::is_empty(tmp.path() / "OUT"));
}

TEST(PasteFromDisks, EscAtALaterDiskDeletesWhatWasPasted) {
    TempDir tmp;
    const auto parts = makedisks(tmp, 3, 600);
    tmp.dir("OUT");
    Scenario s = Scenario::withDriveC(tmp.path());
    diskpaste(s, 'A', "MOVIE.MPG", "C:\\OUT");
    insert(s, tmp, 1);
    insert(s, tmp, 2);
    s.expect(diskprompt(3));
    // Read while the program waits at the prompt: two pieces of 600 bytes, 1200 in all, are
    // already written. After Esc the file is gone, so the order matters.
    EXPECT_EQ(readbytes(tmp.path() / "OUT/MOVIE.MPG"), joined(parts, 2));
    s.keys(Scenario::Esc);
    abnormalend(s, "C:\\OUT\\MOVIE.MPG");
    EXPECT_FALSE(fs::exists(tmp.path() / "OUT/MOVIE.MPG"));
    EXPECT_TRUE(fs::exists(tmp.path() / "DISK2/MOVIE.pr2"));
}

// A good disk 1 lies in drive A while the paste was told to use Q, so finding a piece would mean
// that the chosen letter was ignored.
TEST(PasteFromDisks, DriveThatDoesNotExistNeverGivesAPiece) {
    TempDir tmp;
    makedisks(tmp, 1, 100);
    tmp.dir("OUT");
    Scenario s = Scenario::withDriveC(tmp.path());
    s.drive('A', tmp.path() / "DISK1");
    diskpaste(s, 'q', "MOVIE.MPG", "C:\\OUT");
    for (int attempt = 0; attempt < 3; ++attempt) {
        s.expect(diskprompt(1));
        s.key('\n');
        s.expect(WrongDisk);
    }
    s.expect(diskprompt(1));
    s.keys(Scenario::Esc);
    menuexit(s);
    EXPECT_TRUE(fs::is_empty(tmp.path() / "OUT"));
}

// A file with the right name but no valid header is fatal, unlike a missing piece, which only
// repeats the prompt.
TEST(PasteFromDisks, ForeignFileOnADisk) {
    for (const int bad : {1, 2}) {
        SCOPED_TRACE("foreign file on disk " + std::to_string(bad));
        TempDir tmp;
        makedisks(tmp, 3, 200);
        // This overwrites the good piece that makedisks put on the same disk.
        tmp.file("DISK" + std::to_string(bad) + "/MOVIE" + suffix(bad),
                 "not a piece of any series");
        tmp.dir("OUT");
        Scenario s = Scenario::withDriveC(tmp.path());
        diskpaste(s, 'A', "MOVIE.MPG", "C:\\OUT");
        for (int n = 1; n <= bad; ++n) {
            insert(s, tmp, n);
        }
        s.expect("Fatal error: no valid tandrelx-file!");
        s.expect("Process will be terminated!");
        s.expect("Press <<Enter>>");
        s.line("");
        // A bad disk 1 leaves no rebuilt file behind, so the menu returns. With a bad disk 2 piece
        // 1 is already written, and the abnormal end has to delete it. OUT is empty either way.
        if (bad == 1) {
            menuexit(s);
        } else {
            abnormalend(s, "C:\\OUT\\MOVIE.MPG");
        }
        EXPECT_TRUE(fs::is_empty(tmp.path() / "OUT"));
    }
}

TEST(PasteFromDisks, DiskTenIsReadUnderItsTwoDigitName) {
    TempDir tmp;
    const auto parts = stretches(10, 20);
    writeseries(tmp, "DISKS", "MOVIE", parts);
    // A piece under the one-digit pattern for 10 would be a wrong name.
    tmp.file("DISKS/MOVIE.pr10", piece("wrong", true));
    tmp.dir("OUT");
    Scenario s = Scenario::withDriveC(tmp.path());
    // The drive is set once and the loop only presses Enter, since the medium need not change
    // between prompts.
    s.drive('A', tmp.path() / "DISKS");  // one medium that holds every piece
    diskpaste(s, 'A', "MOVIE.MPG", "C:\\OUT");
    for (int n = 1; n <= 10; ++n) {
        s.expect(diskprompt(n));
        s.key('\n');
    }
    s.expect("Pasting successfully completed!");
    s.line("");
    menuexit(s);
    EXPECT_EQ(readbytes(tmp.path() / "OUT/MOVIE.MPG"), joined(parts));
}

// None of the 99 pieces is flagged last, so the program asks for disk 100. It must call that disk
// wrong each time, although M.p100 is on the medium.
TEST(PasteFromDisks, NoDiskAfterNinetyNine) {
    TempDir tmp;
    writeseries(tmp, "DISKS", "M", stretches(99, 2), false);
    tmp.file("DISKS/M.p100", piece("zz", true));  // no cut makes it: it is never read
    tmp.dir("OUT");
    Scenario s = Scenario::withDriveC(tmp.path());
    s.drive('A', tmp.path() / "DISKS");
    diskpaste(s, 'A', "M.BIN", "C:\\OUT");
    // All 99 answers are sent ahead in one go instead of waiting for every prompt. The prompt for
    // disk 100 therefore appears only after 99 pieces have been pasted, which is why it gets a
    // longer time limit.
    s.keys(std::string(99, '\n'));
    for (int attempt = 0; attempt < 2; ++attempt) {
        s.expect(diskprompt(100), std::chrono::milliseconds(30000));
        s.key('\n');
        s.expect(WrongDisk);
    }
    s.expect(diskprompt(100));
    EXPECT_EQ(occurrences(s.output(), "Pasting of "), 99);
    s.keys(Scenario::Esc);
    abnormalend(s, "C:\\OUT\\M.BIN");
}
