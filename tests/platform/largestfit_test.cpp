// The largest file that fits in a drive's free space: the free space itself
// where the file system keeps its block map apart (FAT, tmpfs), less an upper
// bound of the map blocks where it keeps them in data blocks (ext2/3/4).
#include "disktest.h"
#include "platform/drives/drives.h"

using namespace tandrel::platform;

namespace {

TEST(MappedFit, TableOfFreeSpacesAndBlockSizes) {
    struct Case {
        std::int64_t free;
        std::int64_t map_block;
        std::int64_t fit;
    };
    const Case cases[] = {
        // No map in data blocks: the free space itself, also where it is odd.
        {7813120, -1, 7813120},
        {1457664, 0, 1457664},
        {51, -1, 51},
        {-1, 1024, -1},
        // Whole blocks only; twelve blocks need no map block.
        {1023, 1024, 0},
        {12 * 1024, 1024, 12 * 1024},
        {12 * 1024 + 1023, 1024, 12 * 1024},
        // A thirteenth block would need its map: not until the bound fits.
        {13 * 1024, 1024, 12 * 1024},
        {22 * 1024, 1024, 12 * 1024},
        {23 * 1024, 1024, 13 * 1024},
        // Fresh ext2 images of 8 MiB and 200 MiB, 1 KiB and 4 KiB blocks.
        {7813120, 1024, 7773184},
        {7823360, 4096, 7778304},
        {194956288, 1024, 194186240},
        {196452352, 4096, 196222976},
        // ext4 of 8 MiB with 1 KiB blocks.
        {6564864, 1024, 6530048},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mapped_fit(c.free, c.map_block), c.fit) << c.free << " free, " << c.map_block;
    }
}

TEST(MappedFit, EveryFitHoldsItsExt2MapAndWastesLittle) {
    for (const std::int64_t block : {1024, 4096}) {
        const std::int64_t per = block / 4;
        std::int64_t before = 0;
        for (std::int64_t blocks = 0; blocks <= 3 * per * per / 2; blocks += 7) {
            SCOPED_TRACE(std::to_string(blocks) + " blocks of " + std::to_string(block));
            const std::int64_t fit = mapped_fit(blocks * block, block);
            ASSERT_EQ(fit % block, 0);
            const std::int64_t data = fit / block;
            ASSERT_LE(data + ext2_map_blocks(data, per), blocks);
            ASSERT_GE(data, before);
            // No more than the map's own blocks, and a few, are left unused.
            ASSERT_LE(blocks - data, blocks / per + 2 + 12);
            before = data;
        }
    }
}

TEST(Ext2MapBlocks, CountsSingleDoubleAndTripleIndirectBlocks) {
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {0, 0},
        {12, 0},
        {13, 1},
        {268, 1},
        {269, 3},
        {268 + 512, 4},
        {268 + 65536, 258},
        {268 + 65536 + 1, 261},
    };
    for (const auto& [data, map] : cases) {
        EXPECT_EQ(ext2_map_blocks(data, 256), map) << data;
    }
}

class LargestFit : public DiskTest {};

TEST_F(LargestFit, FollowsTheDrivesMapBlockSize) {
    drives({TestDrive{'A', root, 1000000, false, -1, -1},
            TestDrive{'B', host("b"), 1000000, false, -1, 1024}});
    fs::create_directories(host("b"));
    EXPECT_EQ(dos_largest_fit(1, 999950), 999950);
    EXPECT_EQ(dos_largest_fit(2, 999950), mapped_fit(999950, 1024));
    EXPECT_LT(dos_largest_fit(2, 999950), 999950 - 1024 * 4);
    EXPECT_EQ(dos_largest_fit(2, -1), -1);
    EXPECT_EQ(dos_largest_fit(26, 5000), 5000);
}

}  // namespace
