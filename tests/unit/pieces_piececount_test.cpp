// The arithmetic of a cut into a directory.
#include <gtest/gtest.h>

#include "pieces/piecebase.h"
#include "pieces/piececount.h"

using namespace tandrel::pieces;

namespace {

// One row of the table. `written` is the number of pieces that `piecesize` really makes, which may
// fall short of `asked`: 10 bytes in 6 pieces gives size 2 and so 5 pieces.
struct NumberCase {
    std::int64_t source;
    std::int64_t asked;
    std::int64_t piecesize;
    std::int64_t written;
};

std::ostream& operator<<(std::ostream& out, const NumberCase& c) {
    return out << c.source << " bytes in " << c.asked << " pieces";
}

class SizeForCount : public testing::TestWithParam<NumberCase> {};

TEST_P(SizeForCount, GivesThePiecesTheDialoguesCutByNumberWrites) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(size_for_count(c.source, c.asked), c.piecesize);
    // Counts with the computed size, not the number asked for: 9702 bytes at 99 a piece make
    // exactly 98 pieces, and one byte more brings the 99th.
    EXPECT_EQ(piece_count(c.source, size_for_count(c.source, c.asked)), c.written);
}

// Each row fits source / asked + 1 in whole-number division, so an exact division goes up too: 100
// in 4 gives 26, not 25.
INSTANTIATE_TEST_SUITE_P(Table, SizeForCount,
                         testing::Values(NumberCase{2, 2, 2, 1}, NumberCase{3, 2, 2, 2},
                                         NumberCase{10, 3, 4, 3}, NumberCase{10, 5, 3, 4},
                                         NumberCase{10, 6, 2, 5}, NumberCase{5, 10, 1, 5},
                                         NumberCase{100, 4, 26, 4}, NumberCase{99, 99, 2, 50},
                                         NumberCase{9702, 99, 99, 98}, NumberCase{9703, 99, 99, 99},
                                         NumberCase{1000000, 3, 333334, 3},
                                         NumberCase{5LL << 30, 10, 536870913, 10}));

TEST(PieceCount, RoundsUp) {
    EXPECT_EQ(piece_count(1000, 100), 10);
    EXPECT_EQ(piece_count(1000, 999), 2);
    EXPECT_EQ(piece_count(1000, 1000), 1);
    // 99 full pieces hold 9900 bytes, so the last byte takes a hundredth; the count itself is not
    // held to 99.
    EXPECT_EQ(piece_count(9901, 100), 100);
}

// Leading dots start no extension: `..hidden` stays whole, while `..a.b` loses `.b`.
TEST(PieceBase, DropsTheLastExtensionOnly) {
    const struct {
        const char* name;
        const char* base;
    } cases[] = {
        {"MUSIC.wav", "MUSIC"},
        {"archive.tar.gz", "archive.tar"},
        {"REPORT", "REPORT"},
        {"FILE.", "FILE"},
        {".bashrc", ".bashrc"},
        {".config.old", ".config"},
        {"..hidden", "..hidden"},
        {"..a.b", "..a"},
        {".", "."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(piece_base(c.name), c.base) << c.name;
    }
}

TEST(SuffixNumber, KnowsThePieceSuffixesOnly) {
    EXPECT_EQ(suffix_number("film.pr1"), 1);
    EXPECT_EQ(suffix_number("film.pr9"), 9);
    EXPECT_EQ(suffix_number("film.p10"), 10);
    EXPECT_EQ(suffix_number("a.b.p99"), 99);
    // 0 means no piece suffix: a one-digit number needs `.pr`, a two-digit one `.p`, and case
    // counts.
    for (const char* name : {"film.pr0", "film.p01", "film.p9", "film.PR1", "film.pr10", "pr1",
                             "film.mkv", "film.p100"}) {
        EXPECT_EQ(suffix_number(name), 0) << name;
    }
}

}  // namespace
