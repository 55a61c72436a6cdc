/*
 * Checks the naming rules of pieces on strings alone, with no file touched: number to suffix, file
 * name to base, and suffix back to number.
 */
#include <gtest/gtest.h>

#include "pieces/piecesuffix.h"

using namespace tandrel::pieces;

TEST(PieceSuffix, OneDigitGetsPrTwoDigitsGetP) {
    const struct {
        int n;
        const char* suffix;
    } cases[] = {{1, ".pr1"}, {9, ".pr9"}, {10, ".p10"}, {99, ".p99"}};
    for (const auto& c : cases) {
        EXPECT_EQ(piecesuffix(c.n), c.suffix) << "piece " << c.n;
    }
}

// A dot starts an extension only if something other than dots stands before it, so ".bashrc" stays
// whole while "..a.b" loses ".b".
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

// 0 means no piece suffix. The form must fit the number of digits: "film.p9" and "film.pr10" are
// both refused.
TEST(SuffixNumber, KnowsThePieceSuffixesOnly) {
    EXPECT_EQ(suffix_number("film.pr1"), 1);
    EXPECT_EQ(suffix_number("film.pr9"), 9);
    EXPECT_EQ(suffix_number("film.p10"), 10);
    EXPECT_EQ(suffix_number("a.b.p99"), 99);
    for (const char* name : {"film.pr0", "film.p01", "film.p9", "film.PR1", "film.pr10", "pr1",
                             "film.mkv", "film.p100"}) {
        EXPECT_EQ(suffix_number(name), 0) << name;
    }
}
