/*
 * Pins down the arithmetic that divides pieces into blocks and the checksums taken over those
 * blocks. The longest piece sets the block size, which with a piece's length gives the stripe
 * count and the length of each block. The checksum tests then build rows over seeded data and
 * check them against crc32c on the same ranges, or against rows built with larger blocks.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "pattern.h"
#include "pieces/blockchecksums.h"
#include "pieces/crc32c.h"
#include "pieces/recoverylayout.h"

using namespace tandrel::pieces;

TEST(RecoveryLayout, BlockSizeIsTheSmallestOfAtMost4096BlocksFrom4096Up) {
    constexpr std::int64_t MiB = 1 << 20;
    const struct {
        std::int64_t longest, block;
    } cases[] = {
        {0, 4096},
        {1, 4096},
        {16 * MiB, 4096},
        {16 * MiB + 1, 8192},
        {107374183, 32768},                  // a tenth of 1 GiB
        {(std::int64_t{4} << 30) - 1, MiB},  // the largest file on FAT
        {std::numeric_limits<std::int64_t>::max(), std::int64_t{1} << 51},
    };
    for (const auto& c : cases) {
        const std::int64_t block = block_size_for(c.longest);
        EXPECT_EQ(block, c.block) << c.longest;
        EXPECT_LE(stripe_count(c.longest, block), MaxStripes) << c.longest;
        // Half the block size must give too many stripes, which proves the size the smallest. At
        // the minimum there is no smaller size to try.
        if (block > MinBlockSize) {
            EXPECT_GT(stripe_count(c.longest, block / 2), MaxStripes) << c.longest;
        }
    }
}

TEST(RecoveryLayout, BlocksOfAPieceEndShortAndAreEmptyPastItsEnd) {
    const struct {
        std::int64_t piece, stripe, length;
    } cases[] = {
        {0, 0, 0},       {1, 0, 1},        {4096, 0, 4096}, {4096, 1, 0},
        {4097, 0, 4096}, {4097, 1, 1},     {4097, 2, 0},    {12288, 2, 4096},
        {12288, 3, 0},   {10000, 2, 1808}, {10000, 9, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(block_length(c.piece, 4096, c.stripe), c.length)
            << "piece " << c.piece << " stripe " << c.stripe;
    }
    EXPECT_EQ(stripe_count(0, 4096), 0);
    EXPECT_EQ(stripe_count(4096, 4096), 1);
    EXPECT_EQ(stripe_count(4097, 4096), 2);
}

TEST(RecoveryLayout, RecoveryPieceIsAsLongAsTheLongestDataPiece) {
    // A series without data pieces gives 0.
    EXPECT_EQ(recovery_data_length(std::vector<std::int64_t>{}), 0);
    EXPECT_EQ(recovery_data_length(std::vector<std::int64_t>{5, 9, 3}), 9);
    EXPECT_EQ(recovery_data_length(std::vector<std::int64_t>{7}), 7);
}

TEST(BlockChecksums, EachBlockItsOwnBytesAndZeroPastTheEnd) {
    const std::string data = seededbytes(10000, 4);
    const std::span<const std::uint8_t> piece(reinterpret_cast<const std::uint8_t*>(data.data()),
                                              data.size());
    // 10000 bytes fill two blocks and 1808 bytes of a third; five stripes are asked for, as when a
    // longer piece sets the count.
    const auto row = block_checksums(piece, 4096, 5);
    ASSERT_EQ(row.size(), 5u);
    EXPECT_EQ(row[0], crc32c(piece.subspan(0, 4096)));
    EXPECT_EQ(row[1], crc32c(piece.subspan(4096, 4096)));
    EXPECT_EQ(row[2], crc32c(piece.subspan(8192)));
    EXPECT_EQ(row[3], 0u);
    EXPECT_EQ(row[4], 0u);
}

// A writer that doubles its block size on the way gets the row it would have
// had with the larger blocks from the start.
TEST(BlockChecksums, CoarserRowEqualsTheRowOfBlocksTwiceAsLarge) {
    constexpr std::int64_t B = 4096;
    const struct {
        // The stripes may outnumber the piece's own blocks, and an odd count leaves the last fine
        // block without a partner.
        std::int64_t piece, stripes;
    } cases[] = {{0, 3},         {1, 1},     {B - 1, 1},     {B, 1},         {B + 1, 2}, {2 * B, 2},
                 {3 * B - 1, 3}, {3 * B, 3}, {5 * B + 7, 6}, {5 * B + 7, 9}, {2 * B, 7}};
    for (const auto& c : cases) {
        const std::string data = seededbytes(c.piece, 5);
        const std::span<const std::uint8_t> piece(
            reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
        const auto fine = block_checksums(piece, B, c.stripes);
        // The piece's length is needed because joining two CRCs depends on the length of the
        // second part. For 5 * B + 7 bytes, the third large block joins 4096 bytes with 7. Nine
        // stripes become (9 + 1) / 2 = 5, the last two of them empty.
        EXPECT_EQ(coarser_checksums(fine, c.piece, B),
                  block_checksums(piece, 2 * B, (c.stripes + 1) / 2))
            << c.piece << " bytes in " << c.stripes << " stripes";
    }
}
