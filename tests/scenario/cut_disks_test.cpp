// Cutting over a series of removable disks: drive A is a directory whose
// medium the scenario swaps (points it at another directory) between prompts.
#include <gtest/gtest.h>

#include "cut_steps.h"
#include "scenario.h"

using namespace cutsteps;

namespace {

// Plays the dialogue of a cut onto changing disks and compares both the messages shown and the
// bytes that land on the media. The cases put a source on drive C:, go to the disk questions with
// the shared steps, and mostly hand over media through insert, which backs drive A: with another
// directory while the program waits. A scenario is one running dialogue, so the expected texts
// stand in the order in which the program prints them. Endings differ: endcut returns to the main
// menu and leaves from there, while cases that read the exit code directly expect the program to
// stop by itself.
const std::string Degree = "\xC2\xB0";

/// Reaches the disk prompt for drive A with the default capacity.
void startdisks(Scenario& s, std::string_view capacity = "") {
    // Option 1 of the cutting menu is the cut to disks. An empty capacity sends a bare ENTER,
    // which takes the default.
    startcut(s, "C:\\SRC.DAT", '1');
    diskdrive(s, 'A', capacity);
}

/// Inserts the medium `dir` (of `capacity` bytes) and presses ENTER at the next disk prompt.
void insert(Scenario& s, const fs::path& dir, std::int64_t capacity, bool first = false,
            bool readonly = false) {
    // The prompt must be seen before the medium is swapped: until then the program may still be
    // writing to the previous one. ENTER comes last, so the new directory exists and is in place
    // when the program looks at the drive. The longer wording belongs to the prompts before the
    // first piece is written, the shorter one to those after it.
    s.expect(first ? "Insert new disk and push <<ENTER>>" : "Insert new disk and <<ENTER>>");
    fs::create_directories(dir);
    s.drive('A', dir, capacity, readonly);
    s.line("");
}

TEST(CutToDisks, SampleRunOverThreeDisks) {
    TempDir disk;
    Scenario s = withsource(disk, 3000000);
    startdisks(s);
    s.expect("You need about 3 empty disk(s)\n\nDISK N" + Degree + ": 1\n");
    insert(s, disk.path() / "D1", 1457664, true);
    // The cut holds back 50 of the free bytes, more than the 15 of the header: 1457664 - 50 =
    // 1457614 data bytes, and 3000000 - 1457614 = 1542386 remain.
    s.expect(
        "Number of bytes free on drive A: 1457664\nA:\\SRC.pr1\nCreating header...\n"
        "Copying 1457614 bytes...\nStill to go: 1542386 bytes.\n\nDISK N" +
        Degree + ": 2\n");
    insert(s, disk.path() / "D2", 1457664);
    s.expect(
        "bytes free on disk drive: 1457664\nA:\\SRC.pr2\nCreating header...\n"
        "Copying 1457614 bytes...\nStill to go: 84772 bytes.\n\nDISK N" +
        Degree + ": 3\n");
    insert(s, disk.path() / "D3", 1457664);
    s.expect(
        "A:\\SRC.pr3\nCreating header...\nCopying 84772 bytes...\n"
        "Successfull end of cutting...\n"
        "Mark your disks with its disk n" +
        Degree + " AND with the original file name...\n... and keep them together.\n");
    endcut(s);
    const std::string data = patternbytes(0, 3000000);
    // Comparing inside EXPECT_TRUE keeps a failure from printing more than a megabyte of binary
    // data.
    EXPECT_TRUE(readbytes(disk.path() / "D1" / "SRC.pr1") ==
                header(false) + data.substr(0, 1457614));
    EXPECT_TRUE(readbytes(disk.path() / "D2" / "SRC.pr2") ==
                header(false) + data.substr(1457614, 1457614));
    // The last piece starts at 2 * 1457614 = 2915228 and alone carries header(true), which marks
    // the end of the series.
    EXPECT_TRUE(readbytes(disk.path() / "D3" / "SRC.pr3") == header(true) + data.substr(2915228));
    EXPECT_EQ(fs::file_size(disk.path() / "D3" / "SRC.pr3"), 15u + 84772u);
}

TEST(CutToDisks, EstimateFollowsTheCapacity) {
    struct Estimate {
        const char* capacity;
        std::int64_t source;
        int disks;
    };
    // The rows sit on the edges of size / capacity + 1 in whole numbers. An empty answer, "0" and
    // "0.0" share the default of 1457521 bytes: 1457520 gives 1 disk, 1457521 gives 2, and
    // 2915042, exactly twice that, gives 3. "1.44" is 1.44 * 1048576, cut to 1509949 bytes, so the
    // step to 3 disks comes at 3019898. "3000" is 3145728000 bytes, more than a signed 32-bit
    // number holds.
    const std::vector<Estimate> cases = {
        {"", 2915042, 3},     {"0", 1457520, 1},    {"0.0", 1457521, 2},
        {"1.44", 3019897, 2}, {"1.44", 3019898, 3}, {"3000", 2000000, 1},
    };
    for (const Estimate& c : cases) {
        SCOPED_TRACE(std::string(c.capacity) + " Mb, " + std::to_string(c.source) + " bytes");
        TempDir disk;
        Scenario s = withsource(disk, c.source);
        startdisks(s, c.capacity);
        s.expect("You need about " + std::to_string(c.disks) + " empty disk(s)\n");
        // No drive A in the table: the cut gives up at the first disk.
        s.expect("Insert new disk and push <<ENTER>>");
        s.line("");
        s.expect("ERROR: drive invalid...\nPress <<ENTER>> to exit\n");
        s.line("");
        endcut(s);
    }
}

TEST(CutToDisks, CapacityBelowOneByteIsRefused) {
    TempDir disk;
    Scenario s = withsource(disk, 1000);
    // This is about 0.1 byte, a positive answer that comes to less than one byte. It must be
    // refused and not fall back to the default as a typed "0" does.
    startdisks(s, "0.0000001");
    s.expect("Error: the disk capacity must be at least 1 byte!\nPress <<ENTER>>\n");
    s.line("");
    endcut(s);
}

TEST(CutToDisks, NegativeCapacityEndsTheProgram) {
    TempDir disk;
    Scenario s = withsource(disk, 1000);
    startdisks(s, "-1");
    s.expect("This is no playing tool! Exit...\n");
    // The clock starts once the message has been seen and stops when the exit code is there, so
    // the bound shows that the text stays up for at least 1.5 seconds before the program ends.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(s.exitcode(), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
}

TEST(CutToDisks, FullAndProtectedDisksAreAskedAgain) {
    TempDir disk;
    Scenario s = withsource(disk, 200);
    startdisks(s);
    // With 50 bytes free nothing is left after the 50 held back. No piece has been written yet, so
    // the next prompt still has the wording for the first disk.
    insert(s, disk.path() / "FULL", 50, true);
    s.expect(
        "Number of bytes free on drive A: 50\n"
        "Please use other disk or remove file(s)!! This one is too full.\n");
    // 51 bytes is the smallest medium that is accepted: it takes 1 data byte, leaving 199.
    insert(s, disk.path() / "D1", 51, true);
    s.expect(
        "Number of bytes free on drive A: 51\nA:\\SRC.pr1\nCreating header...\n"
        "Copying 1 bytes...\nStill to go: 199 bytes.\n");
    // Neither the protected nor the full disk may use up a piece number or move the read position:
    // D2 must still receive SRC.pr2 starting at byte 1.
    insert(s, disk.path() / "PROT", 1000, false, true);
    s.expect("bytes free on disk drive: 1000\nDisk(ette) is write-protected!\nTry again...\n");
    insert(s, disk.path() / "FULL", 50);
    s.expect(
        "bytes free on disk drive: 50\n"
        "Please use other disk or remove file(s)!! This one is too full.\n");
    insert(s, disk.path() / "D2", 1000);
    s.expect(
        "bytes free on disk drive: 1000\nA:\\SRC.pr2\nCreating header...\n"
        "Copying 199 bytes...\nSuccessfull end of cutting...");
    endcut(s);
    EXPECT_EQ(readbytes(disk.path() / "D1" / "SRC.pr1"), header(false) + patternbytes(0, 1));
    EXPECT_EQ(readbytes(disk.path() / "D2" / "SRC.pr2"), header(true) + patternbytes(1, 199));
    EXPECT_TRUE(fs::is_empty(disk.path() / "PROT"));
    EXPECT_TRUE(fs::is_empty(disk.path() / "FULL"));
}

TEST(CutToDisks, FirstDiskHoldingTheWholeSourceStops) {
    TempDir disk;
    Scenario s = withsource(disk, 1000);
    startdisks(s);
    // The free space is compared with the source size before the 50 bytes are held back: 1001 is
    // more than 1000 and stops the cut, while 1000, in the next case, is accepted.
    insert(s, disk.path() / "BIG", 1001, true);
    s.expect(
        "Number of bytes free on drive A: 1001\n"
        "File can be copied in 1 time; this is not our purpose!!!\n"
        "Push <<ENTER>> to exit\n");
    s.line("");
    EXPECT_EQ(s.exitcode(), 0);
    EXPECT_TRUE(fs::is_empty(disk.path() / "BIG"));
}

TEST(CutToDisks, FirstDiskAsLargeAsTheSourceIsUsed) {
    TempDir disk;
    Scenario s = withsource(disk, 1000);
    startdisks(s);
    insert(s, disk.path() / "D1", 1000, true);
    // 1000 - 50 = 950 bytes go onto the first disk, so a second one is needed although the free
    // space equals the source size.
    s.expect("Copying 950 bytes...\nStill to go: 50 bytes.\n");
    insert(s, disk.path() / "D2", 100);
    s.expect("Copying 50 bytes...\nSuccessfull end of cutting...");
    endcut(s);
    EXPECT_EQ(readbytes(disk.path() / "D1" / "SRC.pr1"), header(false) + patternbytes(0, 950));
    EXPECT_EQ(readbytes(disk.path() / "D2" / "SRC.pr2"), header(true) + patternbytes(950, 50));
}

TEST(CutToDisks, HundredthDiskStopsBeforeAnythingIsWritten) {
    TempDir disk;
    Scenario s = withsource(disk, 200);
    startdisks(s);
    // Each disk with 51 free bytes takes 1 data byte, so 99 disks carry 99 of the 200 bytes and a
    // hundredth is asked for. Its number would no longer fit the two digits of the suffix.
    for (int n = 1; n <= 100; ++n) {
        insert(s, disk.path() / ("D" + std::to_string(n)), 51, n == 1);
        if (n < 100) {
            s.expect("A:\\SRC" + suffix(n) + "\n");
        }
    }
    s.expect(
        "Sorry for your patience but you overreached the maximum number of disks!\n"
        "Press <<ENTER>>\n");
    s.line("");
    EXPECT_EQ(s.exitcode(), 0);
    for (int n = 1; n <= 99; ++n) {
        // With 101 bytes still uncut, no piece is the last one, so all 99 keep header(false).
        EXPECT_EQ(readbytes(disk.path() / ("D" + std::to_string(n)) / ("SRC" + suffix(n))),
                  header(false) + patternbytes(n - 1, 1))
            << n;
    }
    // Spelled-out names check the change from .pr9 to .p10 without relying on suffix, which built
    // the names above.
    EXPECT_TRUE(fs::exists(disk.path() / "D10" / "SRC.p10"));
    EXPECT_TRUE(fs::exists(disk.path() / "D9" / "SRC.pr9"));
    EXPECT_TRUE(fs::is_empty(disk.path() / "D100"));
}

TEST(CutToDisks, SourceOnTheDiskDriveIsRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        const char* source;  ///< as typed; the file is STICK\SRC.DAT below C:, A: is STICK
        char letter;
    };
    const Case cases[] = {
        {"typed on drive A:", "A:\\SRC.DAT", 'A'},
        {"typed through C:, where A:'s root lies", "C:\\STICK\\SRC.DAT", 'A'},
        {"the drive letter in lower case", "A:\\SRC.DAT", 'a'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir disk;
        disk.patterned("STICK/SRC.DAT", 3000);
        Scenario s = Scenario::withDriveC(disk.path());
        // Drive A: is a folder inside drive C:, so the same file can be reached through both
        // letters. The refusal therefore has to follow where the file really lies, not only the
        // letter typed in its path.
        s.drive('A', disk.path() / "STICK", 5000);
        startcut(s, c.source, '1');
        s.expect("Give letter of disk drive: ");
        s.key(c.letter);
        // The message repeats the drive letter as it was pressed, so the third case expects a
        // lower-case a.
        s.expect(std::string(1, c.letter) + "\nError: " + c.source + " lies on drive " + c.letter +
                 ": itself!\n"
                 "Its disk cannot be changed while the file is read from it.\n"
                 "Copy the file to another drive first, or choose another disk drive.\n"
                 "Press <<ENTER>>\n");
        s.line("");
        endcut(s);
        // Neither later question may have appeared: the refusal comes straight after the drive
        // letter.
        EXPECT_EQ(s.output().find("Max. capacity"), std::string::npos);
        EXPECT_EQ(s.output().find("Insert new disk"), std::string::npos);
        // A single entry means that the source is still alone on the medium, with no piece beside
        // it.
        EXPECT_EQ(std::distance(fs::directory_iterator(disk.path() / "STICK"), {}), 1);
        EXPECT_TRUE(readbytes(disk.path() / "STICK" / "SRC.DAT") == patternbytes(0, 3000));
    }
}

}  // namespace
