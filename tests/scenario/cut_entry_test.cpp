// The cut entry: choosing and checking the source, the read-only question,
// the option menu and the closing steps.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "cut_steps.h"
#include "platform/dos/dos.h"
#include "scenario.h"
#include "testdrives.h"

using namespace tandrel::platform;

using namespace cutsteps;

namespace {

// Drives the program from its main menu through the choice of a source, the question for read-only
// files and the option menu to the closing screen, and checks what is shown and what is left on
// disk. Refused sources lead back to the file choice, where typeagain gives the next answer, while
// cuts that are completed or abandoned mostly end in the shared closing steps. The read-only cases
// also look at the file itself, since its attributes are changed during the cut and must be
// restored. Each case works in its own temporary directory with its own run of the program.
const char* const Missing =
    "ERROR: file does not exist or path uncomplete; probably typing mistake!";
const char* const Empty = "ERROR: file (almost) empty; probably wrong file chosen!";
const char* const Directory = "You did choose a directory instead of file...";

/// The next answer at the file choice, typed.
void typeagain(Scenario& s, std::string_view path) {
    // Unlike typesource this starts at the file choice, because a refused or cancelled source does
    // not go back to the main menu.
    s.expect("Choose way of input of FILE to cut...");
    s.expect("Make your choice: ");
    s.key('2');
    s.expect("Source (<<ENTER>> to escape): ");
    s.line(path);
}

TEST(CutEntry, UnusableAnswersAreRefusedAndAskedAgain) {
    TempDir disk;
    // One byte is still refused as almost empty; two bytes are the smallest source accepted, as
    // the last answer shows.
    disk.file("ONE.DAT", "x");
    disk.file("TWO.DAT", "ab");
    disk.dir("SUB");
    Scenario s = Scenario::withDriveC(disk.path());
    typesource(s, "C:\\NOSUCH.DAT");
    s.expect(std::string(Missing) + "\n\n\n");
    typeagain(s, "C:\\ONE.DAT");
    s.expect(std::string(Empty) + "\n\n\n");
    typeagain(s, "C:\\SUB");
    // A directory gets the message for a missing file first and then its own line, which is why
    // Missing is counted twice below: once for NOSUCH.DAT and once for SUB.
    s.expect(std::string(Missing) + "\n" + Directory + "\n\n");
    typeagain(s, "C:\\TWO.DAT");
    s.expect("\nChosen file C:\\TWO.DAT\nwith filesize: 2 bytes\n\nChoose option for cutting");
    s.expect("Make your choice: ");
    s.key('3');
    s.expect("Give number of pieces and <<ENTER>>: ");
    // Giving no number leaves the cut without writing a piece, which is enough here since only the
    // choice of the source is under test.
    s.line("");
    s.expect("No number given, returning to main menu...");
    endcut(s);
    const std::string out = s.output();
    EXPECT_EQ(occurrences(out, Missing), 2);
    EXPECT_EQ(occurrences(out, Empty), 1);
    EXPECT_EQ(occurrences(out, Directory), 1);
    // TWO.DAT is writable, so neither the read-only question nor the reset message may appear.
    EXPECT_EQ(out.find("READONLY"), std::string::npos);
    EXPECT_EQ(out.find("Automatic reset"), std::string::npos);
}

TEST(CutEntry, CancelledChoiceReturnsToTheMenu) {
    TempDir disk;
    Scenario s = Scenario::withDriveC(disk.path());
    s.expect("Make your choice: ");
    s.key('1');
    s.expect("Make your choice: ");
    s.keys(Scenario::Esc);
    // Escaping the file choice goes straight back to the main menu. There is no closing screen to
    // confirm, so endcut, which waits for one, cannot be used here.
    s.expect("No filename given, returning to main menu...");
    s.expect("TANDREL v3.0 ");
    s.expect("Make your choice: ");
    s.key('3');
    EXPECT_EQ(s.exitcode(), 0);
    EXPECT_EQ(s.output().find("Push <<Enter>>"), std::string::npos);
}

TEST(CutEntry, SourceWithoutBackslashIsCompleted) {
    for (const char* kind : {"bare name", "drive and name", "host path"}) {
        SCOPED_TRACE(kind);
        TempDir disk;
        const fs::path source = disk.patterned("WORK/SRC.DAT", 300);
        // The first letter of the label selects the form of the answer: a bare name, a name after
        // C: without a backslash, or the path on the host system.
        const std::string answer = kind[0] == 'b'   ? std::string("SRC.DAT")
                                   : kind[0] == 'd' ? std::string("C:SRC.DAT")
                                                    : source.string();
        // The program works in WORK while C: is its parent, so the current directory is C:\WORK.
        // All three answers must come out as C:\WORK\SRC.DAT, and the pieces must land beside it.
        Scenario s = Scenario::withDrives(disk.path() / "WORK");
        s.drive('C', disk.path());
        startcut(s, answer, '3');
        piececount(s, "2");
        s.key('y');
        s.expect("C:\\WORK\\SRC.pr1\n");
        endcut(s);
        EXPECT_NE(s.output().find("Chosen file C:\\WORK\\SRC.DAT\n"), std::string::npos);
        // 300 bytes in 2 pieces are cut as 300 / 2 + 1 = 151 and the remaining 149.
        expectpieces(disk.path() / "WORK", "SRC", {151, 149});
    }
}

TEST(CutEntry, ReadOnlyHiddenSourceIsCutAndGetsItsAttributesBack) {
    TempDir disk;
    const fs::path source = disk.patterned(".hidden.dat", 500);
    // Removing the write permission makes the file read-only for the program, and the leading dot
    // makes it hidden. Its name does not fit the DOS form, so it is typed by its alias.
    ASSERT_EQ(::chmod(source.c_str(), 0444), 0);
    Scenario s = Scenario::withDriveC(disk.path());
    typesource(s, "C:\\HIDDEN~1.DAT");
    s.expect(
        "You chose C:\\HIDDEN~1.DAT which is a READONLY file...\n"
        "Tandrel can copy this file only by changing temporarily...\n"
        "the file settings...\n"
        "If case of possible viruses on your system, then choose\n"
        "cancel, make manually a copy of the file and choose the new file!\n\n"
        "1. Cancel (DEFAULT)\n"
        "2. Continue (Tandrel tries to change settings temporarily)\n"
        "Make your choice: ");
    s.key('1');
    // Cancelled: back to the file choice, the file untouched.
    s.expect("1\n\n");
    typeagain(s, "C:\\HIDDEN~1.DAT");
    // The first pass was cancelled, so the write permission must still be missing at this point,
    // before the second pass agrees to the change.
    EXPECT_EQ(fs::status(source).permissions() & fs::perms::owner_write, fs::perms::none);
    s.expect("Make your choice: ");
    s.key('2');
    s.expect("Chosen file C:\\HIDDEN~1.DAT\nwith filesize: 500 bytes");
    s.expect("Make your choice: ");
    s.key('3');
    piececount(s, "2");
    s.key('y');
    s.expect(
        "Successfull end of cutting...\n\n"
        "Automatic reset of file settings succesfull (readonly again)\n"
        "Push <<Enter>>");
    // The text just expected already includes the closing prompt, so only the ENTER and the exit
    // are left; endcut would wait for a second prompt.
    closeandexit(s);
    // The pieces take the file's own name, not its alias.
    expectpieces(disk.path(), ".hidden", {251, 249});
    // Read as the program sees it, whatever drive table earlier in-process
    // tests of this executable left behind.
    set_test_drives({{'C', disk.path().string(), -1, false}});
    std::uint8_t attr = 0;
    ASSERT_EQ(dos_getfattr("C:\\HIDDEN~1.DAT", attr), 0);
    // Hidden and archive must survive along with read-only: putting back the read-only bit alone
    // would not be enough.
    EXPECT_EQ(attr, AttrReadOnly | AttrHidden | AttrArchive);
}

TEST(CutEntry, ReadOnlyAttributeIsPutBackWhenTheCutGivesUp) {
    TempDir disk;
    const fs::path source = disk.patterned("RO.DAT", 500);
    ASSERT_EQ(::chmod(source.c_str(), 0444), 0);
    Scenario s = Scenario::withDriveC(disk.path());
    typesource(s, "C:\\RO.DAT");
    s.expect("Make your choice: ");
    s.key('2');
    s.expect("Make your choice: ");
    // Here the cut by piece size is given up at the question for the number of bytes, after the
    // settings were changed. The reset must therefore also happen on the way out of an unfinished
    // cut.
    s.key('2');
    s.expect("3. mb\nMake your choice: ");
    s.key('1');
    s.expect("Give number of bytes now and <<ENTER>>");
    s.expect("bytes: ");
    s.line("");
    s.expect(
        "no number given; returning to main menu...\n"
        "Automatic reset of file settings succesfull (readonly again)\n"
        "Push <<Enter>>");
    closeandexit(s);
    // The message alone does not prove the reset, so the permission is read from the file after
    // the program has ended.
    EXPECT_EQ(fs::status(source).permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST(CutEntry, OptionMenuTakesOnlyEnterAndOneToThree) {
    TempDir disk;
    Scenario s = withsource(disk, 100);
    typesource(s, "C:\\SRC.DAT");
    // Waiting for the last menu line makes sure that the option menu is up; the bare prompt text
    // also ends other menus. Each refused key below must then bring a new prompt before the next
    // key is sent.
    s.expect("3. Split to directory into NUMBER of files\nMake your choice: ");
    s.key('x');
    s.expect("Make your choice: ");
    s.keys(Scenario::Esc);
    s.expect("Make your choice: ");
    s.keys(Scenario::F1);
    s.expect("Make your choice: ");
    s.keys(Scenario::Enter);
    // ENTER is the disk cut, shown as "1"; a drive with no disk sends it back.
    s.expect("Give letter of disk drive: ");
    const std::string out = s.output();
    // The two counts together find three redraws in which nothing, or only a line break, stands
    // between the prompt and the menu, so no refused key is echoed there. The accepted ENTER, in
    // contrast, is shown as 1.
    EXPECT_EQ(occurrences(out, "Make your choice: Choose option for cutting\n"), 2);
    EXPECT_EQ(occurrences(out, "Make your choice: \nChoose option for cutting\n"), 1);
    EXPECT_EQ(occurrences(out, "Make your choice: 1\nGive letter of disk drive: "), 1);
    s.key('b');
    s.expect("Max. capacity in Mb of used disks (1.44 = default =<<ENTER>>): ");
    s.line("");
    s.expect("Insert new disk and push <<ENTER>>");
    s.line("");
    s.expect("ERROR: drive invalid...\nPress <<ENTER>> to exit\n");
    s.line("");
    endcut(s);
}

TEST(CutEntry, ExistingPieceIsOverwrittenOnlyWhenTheUserAgrees) {
    struct Answer {
        char key;
        int exitcode;
    };
    // A plain ENTER counts as no, the default, and j is accepted as a yes. Refusing ends the
    // program with exit code 4 instead of returning to the menu.
    for (const Answer& a : {Answer{'n', 4}, Answer{'\n', 4}, Answer{'j', 0}}) {
        SCOPED_TRACE(a.key);
        TempDir disk;
        disk.patterned("SRC.DAT", 100);
        // Only the second piece exists beforehand, so the question comes up in the middle of the
        // cut, when the first piece has already been written.
        disk.file("SRC.pr2", "old");
        Scenario s = Scenario::withDriveC(disk.path());
        startcut(s, "C:\\SRC.DAT", '3');
        piececount(s, "2");
        s.key('y');
        s.expect(
            "C:\\SRC.pr2\nThe file C:\\SRC.pr2 exists already.\n"
            "If you proceed then this file will likely to be overwritten!!\n"
            "Proceed??? (y/N) (default = NO)\n");
        s.key(a.key);
        if (a.exitcode == 0) {
            endcut(s);
            expectpieces(disk.path(), "SRC", {51, 49});
        } else {
            EXPECT_EQ(s.exitcode(), a.exitcode);
            // After a refusal the old file keeps its content, and the finished first piece stays
            // on disk with 100 / 2 + 1 = 51 data bytes; it is not removed again.
            EXPECT_EQ(readbytes(disk.path() / "SRC.pr2"), "old");
            EXPECT_EQ(readbytes(disk.path() / "SRC.pr1"), header(false) + patternbytes(0, 51));
        }
    }
}

}  // namespace
