// The file chosen for a cut is the file that is cut, from its choice to the
// last piece: an 8.3 alias that comes to mean another file on the way does
// not move the cut, and a chosen file that is removed, renamed or replaced
// while the program waits for the next disk stops the cut without its
// success line.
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

}  // namespace
