// The scenario harness itself: plain text, the emulated screen, temporary
// files and DOS paths, and a first dialogue with each executable.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "drivetable.h"
#include "scenario.h"
#include "screen.h"

namespace {

// A stream as the program writes it and the text plaintext() must make of it: escape sequences,
// bells and carriage returns go, while line feeds and UTF-8 bytes stay.
struct PlainCase {
    std::string raw;
    std::string plain;
};

// The cases take title strings closed by a bell as well as by ESC and a backslash. The literal
// with "7saved" is split because a hex escape takes every hex digit that follows, so \x1b7 would
// become one value instead of ESC and a 7.
TEST(HarnessPlaintext, RemovesEscapeSequencesAndKeepsText) {
    const std::vector<PlainCase> cases = {
        {"\x1b[0m\x1b[37;40m\x1b[2J\x1b[HTANDREL v3.0 \n", "TANDREL v3.0 \n"},
        {"line one\r\nline two\r\n", "line one\nline two\n"},
        {"\x1b[4;30Hhi\x1b[?25l there", "hi there"},
        {"\x1b]0;title\aafter", "after"},
        {"\x1b]2;title\x1b\\after", "after"},
        {"\x1bOPkey", "key"},
        {"\x1b(Bcharset\x1b"
         "7saved",
         "charsetsaved"},
        {"beep\a!", "beep!"},
        {"3\xC2\xB0 disk", "3\xC2\xB0 disk"},
        // An echoed ESC key before the next screen: the sequence after it stays whole.
        {"choice: \x1b\x1b[2JThanks", "choice: Thanks"},
        {"typed\x1b\nnext", "typed\nnext"},
        // Output cut inside a sequence: the part read so far gives no text.
        {"ready\x1b[3", "ready"},
        {"ready\x1b", "ready"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plaintext(c.raw), c.plain) << "raw: " << c.raw;
    }
}

// The cell to look at after `raw` was fed, with row and column counted from 1. Colours are console
// numbers, where blue is 1 and red is 4, the reverse of the escape codes: 93 (bright yellow) gives
// 14, 44 (blue) gives 1, 91 (bright red) gives 12. A colour of -1 means that none is set, also
// after a reset.
struct CellCase {
    std::string raw;
    int row;
    int col;
    std::string text;
    int fg;
    int bg;
};

TEST(HarnessScreen, ReadsTextPositionsAndConsoleColours) {
    const std::vector<CellCase> cases = {
        {"\x1b[93;44mX", 1, 1, "X", 14, 1},
        {"\x1b[2J\x1b[4;30Hhi", 4, 30, "hi", -1, -1},
        {"\x1b[30;47mTitle", 1, 1, "Title", 0, 7},
        {"\x1b[91;42m!", 1, 1, "!", 12, 2},
        {"\x1b[36;45mc", 1, 1, "c", 3, 5},
        {"\x1b[94;40mb\x1b[0m", 1, 1, "b", 9, 0},
        {"\x1b[38;2;255;255;85mrgb", 1, 1, "rgb", 14, -1},
        {"\x1b[31mA\x1b[0mB", 1, 2, "B", -1, -1},
        {"3\xC2\xB0 disk", 1, 1, "3\xC2\xB0 disk", -1, -1},
        // Lines end with LF alone, as the program writes them on a pipe.
        {"first\nsecond", 2, 1, "second", -1, -1},
    };
    for (const auto& c : cases) {
        Screen screen;
        screen.feed(c.raw);
        SCOPED_TRACE("raw: " + c.raw + "\nscreen:\n" + screen.dump());
        // substr counts bytes from 0, so the column drops by one. A case with a multi-byte
        // character left of its column would be cut at the wrong place; the degree sign case
        // avoids this by starting at column 1.
        EXPECT_EQ(screen.row(c.row).substr(static_cast<std::size_t>(c.col - 1), c.text.size()),
                  c.text);
        EXPECT_EQ(screen.fg(c.row, c.col), c.fg);
        EXPECT_EQ(screen.bg(c.row, c.col), c.bg);
    }
}

// One feed checks the cursor's path: two line feeds after the menu text lead to row 3, one more
// after the title to row 4. row() drops trailing blanks, text() keeps them.
TEST(HarnessScreen, RowsCursorAndClearedBackground) {
    Screen screen;
    screen.feed(
        "\x1b[37;40m\x1b[2J\x1b[HMenu   \n\n\x1b[47;30m Title \x1b[37;40m\nMake your choice: 3");
    EXPECT_EQ(screen.row(1), "Menu");
    EXPECT_EQ(screen.row(2), "");
    EXPECT_EQ(screen.row(3), " Title");
    EXPECT_EQ(screen.bg(3, 2), 7);
    EXPECT_EQ(screen.bg(20, 70), 0);  // the screen was cleared in black
    EXPECT_EQ(screen.cursorrow(), 4);
    // The 19 characters of "Make your choice: 3" fill columns 1 to 19, which leaves the cursor on
    // 20.
    EXPECT_EQ(screen.cursorcol(), 20);
    EXPECT_EQ(screen.text(4, 1, 4), "Make");
    EXPECT_EQ(screen.text(4, 79, 4), "  ");  // ends at the last column
}

TEST(HarnessTempDir, FilesRoundTripAndAreRemovedEvenReadOnly) {
    // Outlives the inner block, so that the path can still be checked once the directory's
    // destructor has run.
    fs::path kept;
    {
        TempDir dir;
        kept = dir.path();
        EXPECT_EQ(kept.parent_path(), "/tmp");
        EXPECT_EQ(kept.filename().string().size(), 8u);

        // The explicit length keeps the NUL byte; built from the literal alone, the string would
        // end after "a".
        const fs::path text = dir.file("SUB/FILE.TXT", std::string("a\0b\n", 4));
        EXPECT_EQ(readbytes(text), std::string("a\0b\n", 4));
        EXPECT_EQ(dospath(text), "C:\\tmp\\" + kept.filename().string() + "\\SUB\\FILE.TXT");

        const std::int64_t size = (1 << 20) + 5;  // past the first chunk
        const fs::path big = dir.patterned("BIG.DAT", size);
        const std::string bytes = readbytes(big);
        EXPECT_EQ(static_cast<std::int64_t>(bytes.size()), size);
        EXPECT_EQ(bytes, patternbytes(0, size));
        EXPECT_EQ(bytes.substr(1000, 20), patternbytes(1000, 20));
        // The pattern must differ between neighbouring blocks and after a shift of one byte, or
        // the scenarios comparing pieces with patternbytes() could miss data copied from the wrong
        // position.
        EXPECT_NE(patternbytes(0, 64), patternbytes(64, 64));
        EXPECT_NE(patternbytes(0, 64), patternbytes(1, 64));

        ::chmod(text.c_str(), 0444);
        ::chmod(text.parent_path().c_str(), 0555);
        EXPECT_TRUE(fs::is_directory(dir.dir("EMPTY/DEEPER")));
    }
    // An ordinary user cannot delete entries of a directory without write permission, so this
    // holds only if the clean-up copes with the read-only SUB.
    EXPECT_FALSE(fs::exists(kept));
}

TEST(HarnessData, SeededStretchesDifferBySeedAndRepeatForTheSame) {
    EXPECT_EQ(seededbytes(300, 4), seededbytes(300, 4));
    // A shorter stretch is the beginning of a longer one with the same seed: the bytes depend on
    // seed and position, not on the length asked.
    EXPECT_EQ(seededbytes(300, 4).substr(0, 100), seededbytes(100, 4));
    EXPECT_NE(seededbytes(300, 4), seededbytes(300, 5));
    EXPECT_EQ(seededbytes(0, 4), "");
}

TEST(HarnessData, FilesWrittenAreReadBackWholeOrInPart) {
    TempDir dir;
    const fs::path file = dir / "F.BIN";
    // The literal is split after \0 because an octal escape takes up to three digits: \056 would
    // be a single full stop.
    writebytes(file, std::string("0123\0"
                                 "56789",
                                 10));
    EXPECT_EQ(filesize(file), 10);
    EXPECT_EQ(readat(file, 3, 4), std::string("3\0"
                                              "56",
                                              4));
    // Reading past the end gives what is there, here 2 of the 100 bytes asked, and no error.
    EXPECT_EQ(readat(file, 8, 100), "89");
    // A missing file has size -1, not 0, which tells it from an empty one and lets a wait for a
    // growing file begin before that file exists.
    EXPECT_EQ(filesize(dir / "NONE"), -1);
}

TEST(HarnessText, OccurrencesOverlapAndCNotationEscapes) {
    // Matches may overlap: "aa" starts at positions 0, 1 and 2 of "aaaa".
    EXPECT_EQ(occurrences("aaaa", "aa"), 3);
    EXPECT_EQ(occurrences("Make your choice: ", "Exit"), 0);
    // After each hex escape the literal is closed and reopened, so that a following character such
    // as A cannot be read as another hex digit.
    EXPECT_EQ(cnotation("a\"b\\\n\r\x1b[A\xb0z"), "\"a\\\"b\\\\\\n\\r\\x1b\"\"[A\\xb0\"\"z\"");
}

// Fields are separated by tabs, and numbers left out are written as -1. Entries of the second list
// have no letter and get a * in its place.
TEST(HarnessDrives, TableFileHoldsOneDriveALine) {
    TempDir dir;
    writedrivetable(dir / "drives",
                    {{'A', {dir / "DISK", 1440, true}}, {'C', {dir.path(), -1, false, 4095, 1024}}},
                    {{dir / "STICK", 2000}});
    EXPECT_EQ(readbytes(dir / "drives"),
              "A\t" + (dir / "DISK").string() + "\t1440\t1\t-1\t-1\nC\t" + dir.path().string() +
                  "\t-1\t0\t4095\t1024\n*\t" + (dir / "STICK").string() + "\t2000\t0\t-1\t-1\n");
    EXPECT_FALSE(fs::exists(dir / "drives.new"));
}

TEST(HarnessDospath, RealDriveTable) {
    EXPECT_EQ(dospath("/tmp/tdAb12Cd/FILE.TXT"), "C:\\tmp\\tdAb12Cd\\FILE.TXT");
    EXPECT_EQ(dospath("/tmp/tdAb12Cd/"), "C:\\tmp\\tdAb12Cd");
    EXPECT_EQ(dospath("/"), "C:\\");
}

// DISK lies inside the directory of C: and is also A: itself, so both drives match its files and
// the deeper directory must win. Lower-case letters name the same drives.
TEST(HarnessDospath, TestDriveTableTakesTheLongestDrive) {
    TempDir root;
    auto s = Scenario::withDrives(root.path());
    s.drive('c', root.path());
    s.drive('A', root.dir("DISK"));
    EXPECT_EQ(s.dos(root.path() / "SRC" / "BIG.DAT"), "C:\\SRC\\BIG.DAT");
    EXPECT_EQ(s.dos("BIG.DAT"), "C:\\BIG.DAT");
    EXPECT_EQ(s.dos(root.path()), "C:\\");
    EXPECT_EQ(s.dos(root.path() / "DISK"), "A:\\");
    EXPECT_EQ(s.dos(root.path() / "DISK" / "BIG.PR1"), "A:\\BIG.PR1");
    // Only whole path components count: DISKS begins with DISK but is not inside it, so it stays
    // on C:.
    EXPECT_EQ(s.dos(root.path() / "DISKS" / "X"), "C:\\DISKS\\X");
    // With A: gone, the same path falls back to the drive that still contains it.
    s.nodrive('a');
    EXPECT_EQ(s.dos(root.path() / "DISK" / "BIG.PR1"), "C:\\DISK\\BIG.PR1");
    EXPECT_FALSE(s.running());  // nothing started yet
}

TEST(HarnessScenario, MenuExit) {
    TempDir dir;
    Scenario s(dir.path());
    s.expect("TANDREL v3.0 ");
    s.expect("3. Exit");
    s.expect("Make your choice: ");
    s.key('3');
    s.expect("Thanks for using Tandrel!");
    EXPECT_EQ(s.exitcode(), 0);
    EXPECT_FALSE(s.running());
}

TEST(HarnessScenario, TestExecutableRunsOnItsDriveTable) {
    TempDir c;
    TempDir disk;
    // Nothing here calls start(): describing drives leaves the program unstarted, and the first
    // expect() sets it going, so the drives it should find at its start are given before that.
    auto s = Scenario::withDrives(c.path());
    s.drive('C', c.path());
    s.drive('A', disk.path(), 1440 * 1024);
    s.expect("Make your choice: ");
    s.key('3');
    s.expect("Thanks for using Tandrel!");
    EXPECT_EQ(s.exitcode(), 0);
}

}  // namespace
