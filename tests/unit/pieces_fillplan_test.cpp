// A cut that fills directories: the room of each medium as a cut to disks
// measures a disk, one piece per directory in the order given, the recovery
// pieces after the data, and every refusal before a byte is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pieces/fillplan.h"
#include "pieces/sizewords.h"

namespace {

using namespace tandrel;
using pieces::FillDirectory;
using pieces::FillJob;
using pieces::FillRefusal;

TEST(PieceFileRoom, FreeSpaceLessTheReserveWithinTheLargestFileAndTheBlockMap) {
    struct Case {
        std::int64_t free, largest_file, map_block, room;
    };
    const Case cases[] = {
        // The piece's data takes the free space less the 50 bytes kept free.
        {1000, -1, -1, 950 + 15},
        {51, -1, -1, 1 + 15},
        {50, -1, -1, 0},
        {-1, -1, -1, 0},
        // FAT: one piece file of 4 GiB - 1, header included, on a large stick.
        {10'000'000'000, 4'294'967'295, -1, 4'294'967'295},
        // ext2 with 1 KiB blocks: the file fits beside its block map.
        {7813120, -1, 1024, 7773184},
        // `ulimit -f` below the free space.
        {1'000'000, 4096, -1, 4096},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pieces::piece_file_room({c.free, c.largest_file, c.map_block}), c.room)
            << c.free << " free, largest " << c.largest_file << ", map " << c.map_block;
    }
}

/// A stick of its own medium with `free` bytes free and no other cap.
FillDirectory stick(std::int64_t free, std::uint64_t device) {
    return {device, {free, -1, -1}};
}

/// A piece as the test writes it: directory, offset, length.
struct Placed {
    std::size_t directory;
    std::int64_t offset, length;
    bool operator==(const Placed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Placed& p) {
    return out << "{" << p.directory << ", " << p.offset << ", " << p.length << "}";
}

// Every data piece's data is its stick's free space less 50 bytes, the last
// one what is left; a recovery piece of 3 data pieces of at most 2000 bytes
// with M = 1 and an 8-byte name is 32 + 2000 + (72 + 3 * 56 + 4 * 4 + 8 + 4)
// + 16 = 2316 bytes, which needs 2316 + 35 bytes free.
TEST(FillPlan, OnePieceADirectoryAsLargeAsItsMediumTakesRecoveryAfter) {
    struct Case {
        const char* what;
        std::int64_t size;
        std::vector<std::int64_t> free;
        int parity;
        FillRefusal refusal;
        std::int64_t missing;
        std::vector<Placed> data;
        std::vector<std::size_t> recovery;
    };
    const Case cases[] = {
        {"three sticks of different sizes, the last one partly",
         5000,
         {1050, 2050, 4050},
         0,
         FillRefusal::None,
         0,
         {{0, 0, 1000}, {1, 1000, 2000}, {2, 3000, 2000}},
         {}},
        {"exactly full",
         7000,
         {1050, 2050, 4050},
         0,
         FillRefusal::None,
         0,
         {{0, 0, 1000}, {1, 1000, 2000}, {2, 3000, 4000}},
         {}},
        {"one byte too many", 7001, {1050, 2050, 4050}, 0, FillRefusal::TooLittleRoom, 1, {}, {}},
        {"a file the first stick holds, and the rest left alone",
         900,
         {1050, 2050},
         0,
         FillRefusal::None,
         0,
         {{0, 0, 900}},
         {}},
        {"a recovery piece on the stick after the data",
         5000,
         {1050, 2050, 4050, 2351, 9999},
         1,
         FillRefusal::None,
         0,
         {{0, 0, 1000}, {1, 1000, 2000}, {2, 3000, 2000}},
         {3}},
        // Each data piece then no longer than 1999 bytes: two bytes left over.
        {"a recovery stick one byte short",
         5000,
         {1050, 2050, 4050, 2350},
         1,
         FillRefusal::TooLittleRoom,
         2,
         {},
         {}},
        {"sticks of one size: the data pieces leave room for the recovery piece's manifest",
         5000,
         {2050, 2050, 2050, 2050},
         1,
         FillRefusal::None,
         0,
         // 2050 bytes free take a file of 2015: 32 + L + 268 + 16, L = 1699.
         {{0, 0, 1699}, {1, 1699, 1699}, {2, 3398, 1602}},
         {3}},
        {"the last stick too small for any recovery piece",
         7500,
         {1050, 2050, 4050, 100},
         1,
         FillRefusal::NoRoom,
         0,
         {},
         {}},
        {"a stick that takes no piece", 3000, {1050, 40, 4050}, 0, FillRefusal::NoRoom, 0, {}, {}},
        {"no stick left for the recovery piece",
         5000,
         {9050},
         1,
         FillRefusal::TooFewDirectories,
         0,
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<FillDirectory> dirs;
        for (std::size_t i = 0; i < c.free.size(); ++i) {
            dirs.push_back(stick(c.free[i], 100 + i));
        }
        const pieces::FillPlan plan =
            pieces::plan_fill(c.size, FillJob{dirs, 7, c.parity, std::string("film.mkv").size()});
        EXPECT_EQ(plan.refusal, c.refusal);
        EXPECT_EQ(plan.missing, c.missing);
        if (c.refusal != FillRefusal::None) {
            continue;
        }
        std::vector<Placed> data;
        for (std::size_t i = 0; i < plan.data.size(); ++i) {
            const auto& p = plan.data[i];
            data.push_back({p.directory, p.offset, p.length});
            EXPECT_EQ(p.number, static_cast<int>(i) + 1);
            EXPECT_EQ(p.last, i + 1 == plan.data.size());
        }
        EXPECT_EQ(data, c.data);
        std::int64_t longest = 0;
        for (const Placed& p : c.data) {
            longest = std::max(longest, p.length);
        }
        std::vector<std::size_t> recovery;
        for (const auto& r : plan.recovery) {
            recovery.push_back(r.directory);
            EXPECT_EQ(r.length, longest);
        }
        EXPECT_EQ(recovery, c.recovery);
    }
}

TEST(FillPlan, TheDirectoryOfTheChecksumFileKeepsWholeBlocksForIt) {
    // Blocks of 64 bytes: 100 bytes kept take two of them.
    std::vector<FillDirectory> dirs = {stick(1050, 1), stick(2050, 2)};
    for (auto& d : dirs) {
        d.space.block = 64;
    }
    FillJob job{dirs, 0, 0, 8};
    job.reserve = 100;
    job.reserve_in = 1;
    const pieces::FillPlan plan = pieces::plan_fill(5000, job);
    EXPECT_EQ(plan.refusal, FillRefusal::TooLittleRoom);
    EXPECT_EQ(plan.missing, 5000 - 1000 - (2000 - 128));
    job.reserve_in = 0;
    EXPECT_EQ(pieces::plan_fill(2000, job).data.front().length, 1000 - 128);
    EXPECT_EQ(pieces::plan_stream_fill(job).rooms, (std::vector<std::int64_t>{872, 2000}));
}

TEST(FillPlan, RefusedOnTheSourcesMediumAndOnTwoDirectoriesOfOneMedium) {
    const struct {
        const char* what;
        std::vector<std::uint64_t> devices;
        std::uint64_t source;
        FillRefusal refusal;
        std::size_t directory, other;
    } cases[] = {
        {"the source's stick", {11, 12, 13}, 12, FillRefusal::SourceMedium, 1, 0},
        {"two directories of one stick", {11, 12, 11}, 99, FillRefusal::SharedMedium, 2, 0},
        // Standard input from a pipe has no medium of its own.
        {"a stream", {11, 12, 13}, 0, FillRefusal::None, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<FillDirectory> dirs;
        for (std::uint64_t device : c.devices) {
            dirs.push_back(stick(1'000'000, device));
        }
        const FillJob job{dirs, c.source, 0, 4};
        for (const FillRefusal found :
             {pieces::plan_fill(2'500'000, job).refusal, pieces::plan_stream_fill(job).refusal}) {
            EXPECT_EQ(found, c.refusal);
        }
        const auto plan = pieces::plan_fill(2'500'000, job);
        EXPECT_EQ(plan.directory, c.directory);
        EXPECT_EQ(plan.other, c.other);
    }
}

TEST(FillPlan, MoreThanNinetyNineDataPiecesAreRefused) {
    std::vector<FillDirectory> dirs;
    for (std::uint64_t i = 0; i < 101; ++i) {
        dirs.push_back(stick(i < 99 ? 51 : 1'000'000, 100 + i));  // one byte of data each
    }
    EXPECT_EQ(pieces::plan_fill(99, FillJob{dirs, 0, 0, 1}).refusal, FillRefusal::None);
    EXPECT_EQ(pieces::plan_fill(100, FillJob{dirs, 0, 0, 1}).refusal, FillRefusal::TooManyPieces);
    EXPECT_EQ(pieces::plan_stream_fill(FillJob{dirs, 0, 0, 1}).refusal, FillRefusal::TooManyPieces);
    EXPECT_EQ(pieces::plan_stream_fill(FillJob{dirs, 0, 2, 1}).refusal, FillRefusal::None);
}

TEST(StreamFill, DataPiecesNoLongerThanTheLastDirectoriesTakeAsRecoveryPieces) {
    // Three data sticks and one for the recovery piece: a recovery piece of
    // L data bytes here is 32 + L + (72 + 3 * 56 + 4 * 4 * S + 8 + 4) + 16
    // bytes, S the 4096-byte blocks of L; 3035 bytes free take a file of
    // 3000: L = 2684 (S = 1).
    const std::vector<FillDirectory> dirs = {stick(1050, 1), stick(5050, 2), stick(4050, 3),
                                             stick(3035, 4)};
    const auto plan = pieces::plan_stream_fill(FillJob{dirs, 0, 1, 8});
    ASSERT_EQ(plan.refusal, FillRefusal::None);
    EXPECT_EQ(plan.rooms, (std::vector<std::int64_t>{1000, 2684, 2684}));
    EXPECT_EQ(plan.recovery_directories, (std::vector<std::size_t>{3}));
    // Without recovery pieces every stick is filled.
    const auto plain = pieces::plan_stream_fill(FillJob{dirs, 0, 0, 8});
    EXPECT_EQ(plain.rooms, (std::vector<std::int64_t>{1000, 5000, 4000, 2985}));
    // A recovery stick that takes not even an empty piece's recovery data.
    const std::vector<FillDirectory> tiny = {stick(1050, 1), stick(100, 2)};
    EXPECT_EQ(pieces::plan_stream_fill(FillJob{tiny, 0, 1, 8}).refusal, FillRefusal::NoRoom);
}

TEST(SizeWords, TheLargestPieceFileOfEachMediumHeaderIncluded) {
    const struct {
        const char* word;
        std::int64_t data;
    } cases[] = {
        {"fat32", 4'294'967'295 - 15}, {"FAT32", 4'294'967'295 - 15}, {"cd", 700'000'000 - 15},
        {"dvd", 4'700'000'000 - 15},   {"bd", 25'000'000'000 - 15},   {"Dvd", 4'700'000'000 - 15},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pieces::size_word_data(c.word), c.data) << c.word;
    }
    for (const char* other : {"", "fat", "fat16", "cdrom", "dvd9", "700M"}) {
        EXPECT_EQ(pieces::size_word_data(other), std::nullopt) << other;
    }
    EXPECT_EQ(pieces::size_words().size(), 4U);
}

}  // namespace
