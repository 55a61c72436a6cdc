/*
 * Checks the arithmetic that divides a source into pieces, by a given piece size or by a given
 * number of pieces, along with the limits on piece count, disk space and file size, and the check
 * of a piece's name. Most tests run a table of worked numbers, and a layout made by one function
 * is passed on to the others. Only the name test touches real files.
 */
#include <gtest/gtest.h>

#include "pieces/cutplan.h"
#include "readbytes.h"
#include "tempdir.h"

namespace {

using namespace tandrel;
using pieces::CountCheck;
using pieces::SinglePiece;

TEST(CutPlan, LayoutsOfBothCutsIntoADirectory) {
    // A cut by count takes size / asked + 1 as its piece size, so the division never leaves a
    // remainder for an extra piece: 100 in 4 gives 26, with 22 left for the last. It can also give
    // fewer pieces than asked: 99 in 99 gives size 2 and 50 pieces.
    const struct {
        std::int64_t size, asked;
        bool by_count;
        std::int64_t piece_size, count, last_length;
    } cases[] = {
        {1000, 100, false, 100, 10, 100},
        {1000, 999, false, 999, 2, 1},
        {9900, 100, false, 100, 99, 100},
        {9901, 100, false, 100, 100, 1},
        {100, 4, true, 26, 4, 22},
        {99, 99, true, 2, 50, 1},
        {2, 2, true, 2, 1, 2},
        {9703, 99, true, 99, 99, 1},
        {1'000'000, 3, true, 333'334, 3, 333'332},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " by " + std::to_string(c.asked));
        const auto layout = c.by_count ? pieces::layout_by_count(c.size, c.asked)
                                       : pieces::layout_by_size(c.size, c.asked);
        EXPECT_EQ(layout.piece_size, c.piece_size);
        EXPECT_EQ(layout.count, c.count);
        // Pieces are numbered from 1, so the count is also the number of the last piece, which
        // must end exactly at the source's end.
        const auto last = pieces::planned_piece(layout, static_cast<int>(layout.count));
        EXPECT_TRUE(last.last);
        EXPECT_EQ(last.length, c.last_length);
        EXPECT_EQ(last.offset + last.length, c.size);
        // The first piece may be marked last only when it is the sole one, as for 2 bytes in 2
        // pieces.
        EXPECT_FALSE(pieces::planned_piece(layout, 1).last && layout.count > 1);
    }
}

TEST(CutPlan, CountChecks) {
    // The limit is 99 pieces: 9901 bytes by 100 need 100 and are refused, while 9900 need 99 and
    // pass. A single piece is refused or not depending on the caller's choice.
    EXPECT_EQ(pieces::check_count(pieces::layout_by_size(9901, 100), SinglePiece::Allowed),
              CountCheck::TooMany);
    EXPECT_EQ(pieces::check_count(pieces::layout_by_size(1000, 1000), SinglePiece::Refused),
              CountCheck::OnlyOne);
    EXPECT_EQ(pieces::check_count(pieces::layout_by_count(2, 2), SinglePiece::Allowed),
              CountCheck::Fine);
    EXPECT_EQ(pieces::check_count(pieces::layout_by_size(9900, 100), SinglePiece::Refused),
              CountCheck::Fine);
}

TEST(CutPlan, SpaceCountsEveryHeader) {
    const auto layout = pieces::layout_by_size(1000, 100);
    // Each of the 10 pieces carries a 15-byte header, giving 1150 bytes in all; the second
    // argument is taken off that need, leaving 850.
    EXPECT_EQ(pieces::space_needed(layout, 0), 1000 + 10 * 15);
    EXPECT_EQ(pieces::space_needed(layout, 300), 1000 + 10 * 15 - 300);
    EXPECT_EQ(pieces::largest_piece_file(layout), 115);
    EXPECT_TRUE(pieces::pieces_fit_file_system(layout, 115));
    EXPECT_FALSE(pieces::pieces_fit_file_system(layout, 114));
    // A negative limit means that the file system sets none.
    EXPECT_TRUE(pieces::pieces_fit_file_system(layout, -1));
}

TEST(CutPlan, ARoomOnADiskLeavesTheReserveAndTheMapAndKeepsToTheLargestFile) {
    // The room is the smallest of `free` - 50, `fit` - 15 and, unless it is -1, `largest` - 15.
    // For the block map case, 7813070 is more than 7773169, so the fit decides.
    const struct {
        const char* what;
        std::int64_t free, fit, largest, room;
    } cases[] = {
        {"free less 50", 1457664, 1457664, -1, 1457614},
        {"51 free give one byte", 51, 51, -1, 1},
        {"50 free give none", 50, 50, -1, 0},
        {"the block map", 7813120, 7773184, -1, 7773184 - 15},
        {"FAT's largest file", 8'000'000'000, 8'000'000'000, 4294967295, 4294967295 - 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pieces::disk_piece_room(c.free, c.fit, c.largest), c.room);
    }
}

TEST(CutPlan, NamesTellTheSourceFromOtherFiles) {
    TempDir dir;
    writebytes(dir / "src.bin", "source");
    writebytes(dir / "src.pr1", "old piece");
    platform::FileInfo source;
    ASSERT_EQ(platform::path_info((dir / "src.bin").string(), source), 0);
    EXPECT_EQ(pieces::check_name((dir / "src.pr2").string(), source).state,
              pieces::NameState::Free);
    // An existing name that is the source itself gets its own state, distinct from any other
    // existing file, whose size is reported too.
    EXPECT_EQ(pieces::check_name((dir / "src.bin").string(), source).state,
              pieces::NameState::TheSource);
    const auto taken = pieces::check_name((dir / "src.pr1").string(), source);
    EXPECT_EQ(taken.state, pieces::NameState::Taken);
    EXPECT_EQ(taken.size, 9);
    EXPECT_EQ(pieces::check_name(dir.path().string(), source).state, pieces::NameState::NotRegular);
}

struct NumberCase {
    std::int64_t source;
    std::int64_t asked;
    std::int64_t piece_size;
    std::int64_t written;
};

// Lets GoogleTest print a case in words when it fails; it has to stay in the namespace of
// NumberCase to be found.
std::ostream& operator<<(std::ostream& out, const NumberCase& c) {
    return out << c.source << " bytes in " << c.asked << " pieces";
}

class SizeForCount : public testing::TestWithParam<NumberCase> {};

TEST_P(SizeForCount, GivesThePiecesTheDialoguesCutByNumberWrites) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(pieces::size_for_count(c.source, c.asked), c.piece_size);
    // Feeds the computed size back into piece_count, since the number written can differ from the
    // number asked: 10 bytes in 5 pieces give size 3 and only 4 pieces.
    EXPECT_EQ(pieces::piece_count(c.source, pieces::size_for_count(c.source, c.asked)), c.written);
}

INSTANTIATE_TEST_SUITE_P(Table, SizeForCount,
                         testing::Values(NumberCase{2, 2, 2, 1}, NumberCase{3, 2, 2, 2},
                                         NumberCase{10, 3, 4, 3}, NumberCase{10, 5, 3, 4},
                                         NumberCase{10, 6, 2, 5}, NumberCase{5, 10, 1, 5},
                                         NumberCase{100, 4, 26, 4}, NumberCase{99, 99, 2, 50},
                                         NumberCase{9702, 99, 99, 98}, NumberCase{9703, 99, 99, 99},
                                         NumberCase{1000000, 3, 333334, 3},
                                         NumberCase{5LL << 30, 10, 536870913, 10}));

TEST(PieceCount, RoundsUp) {
    EXPECT_EQ(pieces::piece_count(1000, 100), 10);
    EXPECT_EQ(pieces::piece_count(1000, 999), 2);
    EXPECT_EQ(pieces::piece_count(1000, 1000), 1);
    EXPECT_EQ(pieces::piece_count(9901, 100), 100);
}

}  // namespace
