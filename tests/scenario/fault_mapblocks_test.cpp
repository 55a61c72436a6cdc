// A disk whose file system keeps a file's block map in data blocks (ext2,
// ext3, ext4) cannot hold a file as large as its free space: the disk cut
// makes the piece smaller by an upper bound of the map so that it fits, and
// goes on to the next disk. Where the map is kept apart (FAT, tmpfs) the
// piece stays the free space less 50 bytes. The test drive table imitates
// ext2's indirect blocks of 1 KiB.
#include "cut_steps.h"

using namespace cutsteps;

namespace {

TEST(FaultMapBlocks, DiskCutPieceFitsBesideTheBlockMapAndTheCutGoesOn) {
    struct Case {
        std::int64_t map_block;           ///< -1: a map kept apart, as on FAT
        std::vector<std::size_t> pieces;  ///< data bytes of pieces 1, 2, 3
    };
    // 100000 bytes free on every disk; with ext2's map in 1 KiB blocks a file
    // of 97 whole blocks holds 87 of data: 10 are kept for the bound of its map.
    const Case cases[] = {{-1, {99950, 99950, 50100}}, {1024, {89073, 89073, 71854}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("map block " + std::to_string(c.map_block));
        TempDir tmp;
        Scenario s = withsource(tmp, 250000);
        s.drive('A', tmp.dir("D1"), 100000, false, -1, c.map_block);
        startcut(s, "C:\\SRC.DAT", '1');
        diskdrive(s, 'A', "");
        for (int n = 1; n <= 3; ++n) {
            s.expect(n == 1 ? "Insert new disk and push <<ENTER>>"
                            : "Insert new disk and <<ENTER>>");
            s.drive('A', tmp.dir("D" + std::to_string(n)), 100000, false, -1, c.map_block);
            s.line("");
            s.expect(n == 1 ? "Number of bytes free on drive A: 100000\n"
                            : "bytes free on disk drive: 100000\n");
            s.expect("A:\\SRC" + suffix(n) + "\nCreating header...\nCopying " +
                     std::to_string(c.pieces[n - 1]) + " bytes...\n");
        }
        s.expect("Successfull end of cutting...");
        endcut(s);
        EXPECT_EQ(s.output().find("Runtime error"), std::string::npos);
        const auto dirs = [&](std::size_t i) { return tmp.path() / ("D" + std::to_string(i + 1)); };
        std::vector<fs::path> where = {dirs(0), dirs(1), dirs(2)};
        std::size_t from = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(readbytes(where[i] / ("SRC" + suffix(static_cast<int>(i) + 1))) ==
                        header(i == 2) + patternbytes(from, c.pieces[i]))
                << "piece " << i + 1;
            from += c.pieces[i];
        }
        EXPECT_EQ(from, 250000u);
    }
}

}  // namespace
