// The checksum file's text, written and read back.
#include <gtest/gtest.h>

#include "pieces/checksumfile.h"

using namespace tandrel::pieces;

namespace {

const std::string HashA(64, 'a');
// 63 zeros and an f: 64 hex digits like HashA, but different from it, so mixed-up hashes are
// noticed.
const std::string HashB = std::string(63, '0') + "f";

// A backslash in a piece's name is doubled and its line starts with an extra backslash, as
// sha256sum does it; film.pr1 needs neither. The name comment is escaped as well, with the line
// break as \n, but has no leading backslash.
TEST(ChecksumFile, ReadsBackWhatItWrites) {
    ChecksumFile sums;
    sums.name = "My film\nwith a line\\break.mkv";
    sums.size = 123456789;
    sums.hash = HashB;
    sums.piece_data = 4242;
    sums.pieces = {{"film.pr1", HashA}, {"odd\\name.pr2", HashB}};
    const std::string text = checksum_text(sums);
    EXPECT_NE(text.find("\n" + HashA + "  film.pr1\n"), std::string::npos);
    EXPECT_NE(text.find("\n\\" + HashB + "  odd\\\\name.pr2\n"), std::string::npos);
    EXPECT_NE(text.find("\n# name: My film\\nwith a line\\\\break.mkv\n"), std::string::npos);
    ChecksumFile back;
    std::string error;
    ASSERT_TRUE(parse_checksum(text, back, error)) << error;
    EXPECT_EQ(back.name, sums.name);
    EXPECT_EQ(back.size, sums.size);
    EXPECT_EQ(back.hash, sums.hash);
    EXPECT_EQ(back.piece_data, sums.piece_data);
    ASSERT_EQ(back.pieces.size(), 2u);
    EXPECT_EQ(back.pieces[1].name, "odd\\name.pr2");
    EXPECT_EQ(listed_hash(back, "odd\\name.pr2"), HashB);
    // A name that is not in the list gives an empty hash.
    EXPECT_EQ(listed_hash(back, "film.pr3"), "");
}

TEST(ChecksumFile, PiecesOfSizesOfTheirOwnStateNoPieceDataAndReadBack) {
    // Each piece as large as its medium takes: no size of every piece.
    ChecksumFile sums;
    sums.name = "film.mkv";
    sums.size = 300000;
    sums.hash = HashB;
    sums.pieces = {{"film.pr1", HashA}, {"film.pr2", HashB}};
    const std::string text = checksum_text(sums);
    EXPECT_EQ(text.find("piece data"), std::string::npos) << text;
    ChecksumFile back;
    std::string error;
    ASSERT_TRUE(parse_checksum(text, back, error)) << error;
    // piece_data was not set above, so no line is written for it, and reading the text gives -1
    // for unknown.
    EXPECT_EQ(back.piece_data, -1);
    EXPECT_EQ(back.size, 300000);
}

TEST(ChecksumFile, ALineOfSha256sumAloneIsEnough) {
    ChecksumFile sums;
    std::string error;
    // Comments without a known key and blank lines are passed over, and the last line counts
    // although no line end follows it. What the text does not state stays at -1 or empty.
    ASSERT_TRUE(
        parse_checksum(HashA + "  x.pr1\n# any comment\n\n" + HashB + "  x.pr2", sums, error));
    EXPECT_EQ(sums.size, -1);
    EXPECT_EQ(sums.name, "");
    EXPECT_EQ(listed_hash(sums, "x.pr2"), HashB);
}

TEST(ChecksumFile, LinesEndedByCarriageReturnAndLineFeedReadAsSha256sumReadsThem) {
    ChecksumFile sums;
    std::string error;
    // The carriage return has to be dropped with the line end; otherwise it would belong to the
    // name, and looking up x.pr1 would find nothing.
    ASSERT_TRUE(parse_checksum("# size: 12\r\n" + HashA + "  x.pr1\r\n" + HashB + "  x.pr2\r\n",
                               sums, error))
        << error;
    EXPECT_EQ(sums.size, 12);
    EXPECT_EQ(listed_hash(sums, "x.pr1"), HashA);
    EXPECT_EQ(listed_hash(sums, "x.pr2"), HashB);
}

class ChecksumLine : public testing::TestWithParam<std::string> {};

TEST_P(ChecksumLine, AMalformedLineIsNamedByItsNumber) {
    ChecksumFile sums;
    std::string error;
    // A good line comes first, so the number 2 in the message shows that lines are counted from 1.
    EXPECT_FALSE(parse_checksum(HashA + "  x.pr1\n" + GetParam() + "\n", sums, error));
    EXPECT_EQ(error, "line 2: not a checksum line");
}

// In order: one blank instead of two, 63 digits, a letter that is no hex digit, no name, an
// unknown escape, a size with a letter behind it, a hash that is too short, and text of no known
// form. A comment with a known key is thus checked and not passed over.
INSTANTIATE_TEST_SUITE_P(Table, ChecksumLine,
                         testing::Values(HashA + " x.pr2", HashA.substr(1) + "  x.pr2",
                                         std::string(64, 'G') + "  x.pr2", HashA + "  ",
                                         "\\" + HashA + "  bad\\escape", "# size: 12x",
                                         "# sha256: short", "plain words"));

}  // namespace
