// The free-space check before a cut into a directory.
#include <gtest/gtest.h>

#include "cut_steps.h"
#include "scenario.h"

using namespace cutsteps;

namespace {

/// Source C:\SRC.DAT of `size` bytes on a drive whose medium holds
/// `capacity` bytes, cut by number into 2 pieces next to it.
Scenario cuttwo(const TempDir& disk, std::int64_t size, std::int64_t capacity) {
    disk.patterned("SRC.DAT", size);
    Scenario s = Scenario::withDrives(disk.path());
    s.drive('C', disk.path(), capacity);
    startcut(s, "C:\\SRC.DAT", '3');
    piececount(s, "2");
    s.key('y');
    return s;
}

TEST(CutFreeSpace, OneByteShortEndsTheProgramBeforeAnyPiece) {
    TempDir disk;
    // The source itself takes 1000 of the 1999 bytes: 999 are free.
    Scenario s = cuttwo(disk, 1000, 1999);
    s.expect(
        "Checking free size... 999 ERROR!\n"
        "Not enough diskspace available to continue operation!\n"
        "You need 1000 bytes free on specified drive.\n"
        "Push <<ENTER>> to exit program and make space free!\n");
    s.line("");
    EXPECT_EQ(s.exitcode(), 0);
    expectnopieces(disk.path(), "SRC");
}

TEST(CutFreeSpace, ExactlyTheSourceSizePasses) {
    TempDir disk;
    Scenario s = cuttwo(disk, 1000, 2000);
    s.expect("Checking free size... 1000 ok\n\nPiece number: 1\n");
    // The check counts the source's bytes only: the headers of the pieces
    // (30 bytes) no longer fit on this medium, a disk write error.
    EXPECT_EQ(s.exitcode(), 101);
}

TEST(CutFreeSpace, DestinationWithoutDriveLetterMeasuresTheCurrentDrive) {
    TempDir disk;
    disk.patterned("SRC.DAT", 1000);
    disk.dir("OUT");
    Scenario s = Scenario::withDrives(disk.path());
    s.drive('C', disk.path(), 1999);
    startcut(s, "C:\\SRC.DAT", '3');
    piececount(s, "2");
    s.key('n');
    typedir(s, "\\OUT");
    // \OUT is C:\OUT: its drive's 999 free bytes are measured, not a drive
    // named by the backslash.
    s.expect("Checking free size... 999 ERROR!\nNot enough diskspace available");
    s.expect("You need 1000 bytes free on specified drive.\n");
    s.expect("Push <<ENTER>> to exit program and make space free!\n");
    s.line("");
    EXPECT_EQ(s.exitcode(), 0);
    expectnopieces(disk.path() / "OUT", "SRC");
}

}  // namespace
