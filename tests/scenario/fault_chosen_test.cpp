// The file chosen for a cut is the file that is cut, from its choice to the
// last piece: an 8.3 alias that comes to mean another file on the way does
// not move the cut, and a chosen file that is removed, renamed or replaced
// while the program waits for the next disk stops the cut without its
// success line. A file that changed while it was cut (it grew, it was
// written, its time moved) stops the cut once its last byte is in a piece,
// and that piece is not flagged last, so the pieces never paste as a whole.
#include <chrono>
#include <fstream>

#include "cut_steps.h"
#include "fault_support.h"

using namespace cutsteps;

namespace {

const std::string Part2 = "Holiday part 2.bin";  // alone in C:\SRC its alias is HOLIDA~1.BIN

/// The disk cut of C:\SRC\HOLIDA~1.BIN (3000 bytes) with drive A, up to the
/// prompt for disk 2 after disk 1 took 1550 bytes.
void cutfirstdisk(Scenario& s, const TempDir& tmp) {
    startcut(s, "C:\\SRC\\HOLIDA~1.BIN", '1');
    diskdrive(s, 'A', "");
    s.expect("Insert new disk and push <<ENTER>>");
    s.drive('A', tmp.dir("D1"), 1600);
    s.line("");
    s.expect("A:\\Holiday part 2.pr1\nCreating header...\nCopying 1550 bytes...\n");
    s.expect("Insert new disk and <<ENTER>>");
}

TEST(FaultChosen, AnAliasThatComesToMeanAnotherFileDoesNotMoveTheCut) {
    TempDir tmp;
    tmp.patterned(fs::path("SRC") / Part2, 3000);
    Scenario s = Scenario::withDriveC(tmp.path());
    cutfirstdisk(s, tmp);
    // Now HOLIDA~1.BIN names this new file, and the chosen one is HOLIDA~2.BIN.
    tmp.file("SRC/Holiday part 1.bin", std::string(3000, 'x'));
    s.drive('A', tmp.dir("D2"), 2000);
    s.line("");
    s.expect("A:\\Holiday part 2.pr2\nCreating header...\nCopying 1450 bytes...\n");
    s.expect("Successfull end of cutting...");
    endcut(s);
    EXPECT_TRUE(readbytes(tmp.path() / "D1" / "Holiday part 2.pr1") ==
                header(false) + patternbytes(0, 1550));
    EXPECT_TRUE(readbytes(tmp.path() / "D2" / "Holiday part 2.pr2") ==
                header(true) + patternbytes(1550, 1450));
}

TEST(FaultChosen, AChosenFileThatIsGoneOrReplacedStopsTheCut) {
    struct Case {
        const char* what;
        void (*change)(const TempDir& tmp);
    };
    const Case cases[] = {
        {"removed", [](const TempDir& tmp) { fs::remove(tmp.path() / "SRC" / Part2); }},
        {"renamed",
         [](const TempDir& tmp) {
             fs::rename(tmp.path() / "SRC" / Part2, tmp.path() / "SRC" / "Holiday.bin");
         }},
        {"replaced",
         [](const TempDir& tmp) {
             const fs::path other = tmp.file("OTHER.BIN", std::string(3000, 'x'));
             fs::rename(other, tmp.path() / "SRC" / Part2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        tmp.patterned(fs::path("SRC") / Part2, 3000);
        Scenario s = Scenario::withDriveC(tmp.path());
        cutfirstdisk(s, tmp);
        c.change(tmp);
        s.drive('A', tmp.dir("D2"), 2000);
        s.line("");
        s.expect(
            "A:\\Holiday part 2.pr2\n"
            "Error: C:\\SRC\\HOLIDA~1.BIN is no longer the file chosen to cut!\n"
            "It was removed, renamed or replaced; cutting stopped.\n"
            "Press <<ENTER>>\n");
        s.line("");
        endcut(s);
        EXPECT_EQ(s.output().find("Successfull end of cutting..."), std::string::npos);
        EXPECT_TRUE(readbytes(tmp.path() / "D1" / "Holiday part 2.pr1") ==
                    header(false) + patternbytes(0, 1550));
        EXPECT_TRUE(fs::is_empty(tmp.path() / "D2"));
    }
}

/// The refusal once the last piece of a changed source is in.
std::string changedrefusal(std::string_view source) {
    return "Error: " + std::string(source) +
           " changed while it was cut!\n"
           "Its size or its time of change is not what it was when it was chosen,\n"
           "so the pieces may hold parts of it from before and after the change.\n"
           "The last piece is not marked as the last one; cut the file again!\n"
           "Press <<ENTER>>\n";
}

/// How the source changes while the cut waits for the user.
struct Change {
    const char* what;
    void (*change)(const fs::path& source);
};
const Change Changes[] = {
    {"grown by 100 bytes",
     [](const fs::path& source) {
         std::ofstream(source, std::ios::binary | std::ios::app) << std::string(100, 'g');
     }},
    {"written in place",
     [](const fs::path& source) {
         std::fstream(source, std::ios::binary | std::ios::in | std::ios::out)
             << std::string(100, 'w');
         // A writer leaves a later time of change; made plain here, since two
         // writes within one tick of the file system's clock share a time.
         fs::last_write_time(source, fs::last_write_time(source) + std::chrono::seconds(1));
     }},
    {"its time set back, its bytes as they were",
     [](const fs::path& source) {
         fs::last_write_time(source, fs::last_write_time(source) - std::chrono::hours(24));
     }},
};

TEST(FaultChosen, ASourceThatChangedDuringADiskCutLeavesItsLastPieceUnflagged) {
    for (const Change& c : Changes) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const fs::path source = tmp.patterned(fs::path("SRC") / Part2, 3000);
        Scenario s = Scenario::withDriveC(tmp.path());
        cutfirstdisk(s, tmp);
        c.change(source);
        s.drive('A', tmp.dir("D2"), 2000);
        s.line("");
        s.expect("A:\\Holiday part 2.pr2\nCreating header...\nCopying 1450 bytes...\n" +
                 changedrefusal("C:\\SRC\\HOLIDA~1.BIN"));
        s.line("");
        endcut(s);
        EXPECT_EQ(s.output().find("Successfull end of cutting..."), std::string::npos);
        EXPECT_TRUE(readbytes(tmp.path() / "D1" / "Holiday part 2.pr1") ==
                    header(false) + patternbytes(0, 1550));
        // The bytes the cut began with, behind a header that does not end the series.
        EXPECT_TRUE(readbytes(tmp.path() / "D2" / "Holiday part 2.pr2") ==
                    header(false) + patternbytes(1550, 1450));
    }
}

TEST(FaultChosen, ASourceThatChangedDuringADirectoryCutLeavesItsLastPieceUnflagged) {
    for (const Change& c : Changes) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const fs::path source = tmp.patterned("SRC.DAT", 1000);
        // An old piece 2, so that the cut asks before it goes on with it.
        tmp.file("SRC.pr2", "old piece");
        Scenario s = Scenario::withDriveC(tmp.path());
        startcut(s, "C:\\SRC.DAT", '3');
        piececount(s, "2");
        s.key('y');
        s.expect("The file C:\\SRC.pr2 exists already.\n");
        s.expect("Proceed??? (y/N) (default = NO)\n");
        c.change(source);
        s.key('y');
        s.expect("Creating header...\nCopying 499 bytes...\n" + changedrefusal("C:\\SRC.DAT"));
        s.line("");
        endcut(s);
        EXPECT_EQ(s.output().find("Successfull end of cutting..."), std::string::npos);
        EXPECT_TRUE(readbytes(tmp.path() / "SRC.pr1") == header(false) + patternbytes(0, 501));
        EXPECT_TRUE(readbytes(tmp.path() / "SRC.pr2") == header(false) + patternbytes(501, 499));
    }
}

}  // namespace
