// The free-space check before a cut into a directory: the pieces take the
// source's bytes and a header of 15 bytes each.
#include <gtest/gtest.h>

#include "cut_steps.h"
#include "scenario.h"

using namespace cutsteps;

namespace {

/// Source C:\SRC.DAT of `size` bytes on a drive whose medium holds
/// `capacity` bytes, cut by number into `count` pieces next to it.
Scenario cutnext(const TempDir& disk, std::int64_t size, std::string_view count,
                 std::int64_t capacity) {
    disk.patterned("SRC.DAT", size);
    Scenario s = Scenario::withDrives(disk.path());
    s.drive('C', disk.path(), capacity);
    startcut(s, "C:\\SRC.DAT", '3');
    piececount(s, count);
    s.key('y');
    return s;
}

TEST(CutFreeSpace, TheDataAndEveryHeaderMustFit) {
    struct Case {
        const char* what;
        std::int64_t size;
        const char* count;
        std::vector<std::int64_t> pieces;
        std::int64_t free;  ///< on the medium once the source is on it
    };
    const Case cases[] = {
        {"exactly the data and two headers", 1000, "2", {501, 499}, 1030},
        {"one byte short of them", 1000, "2", {501, 499}, 1029},
        {"room for the data alone", 1000, "2", {501, 499}, 1000},
        // 6 pieces asked for, 5 made: 5 headers counted.
        {"the headers of the pieces made", 10, "6", {2, 2, 2, 2, 2}, 85},
        {"one byte short of those", 10, "6", {2, 2, 2, 2, 2}, 84},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir disk;
        Scenario s = cutnext(disk, c.size, c.count, c.size + c.free);
        const std::int64_t needed = c.size + 15 * static_cast<std::int64_t>(c.pieces.size());
        const std::string shown = "Checking free size... " + std::to_string(c.free);
        if (c.free >= needed) {
            s.expect(shown + " ok\n\nPiece number: 1\n");
            s.expect("Successfull end of cutting...\n");
            endcut(s);
            expectpieces(disk.path(), "SRC", c.pieces);
            continue;
        }
        s.expect(shown +
                 " ERROR!\n"
                 "Not enough diskspace available to continue operation!\n"
                 "You need " +
                 std::to_string(needed) +
                 " bytes free on specified drive.\n"
                 "Push <<ENTER>> to exit program and make space free!\n");
        s.line("");
        EXPECT_EQ(s.exitcode(), 0);
        expectnopieces(disk.path(), "SRC");
    }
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
    s.expect("You need 1030 bytes free on specified drive.\n");
    s.expect("Push <<ENTER>> to exit program and make space free!\n");
    s.line("");
    EXPECT_EQ(s.exitcode(), 0);
    expectnopieces(disk.path() / "OUT", "SRC");
}

}  // namespace
