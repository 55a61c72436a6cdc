// Piece sizes and counts as the command line reads them.
#include <gtest/gtest.h>

#include "cli/parsesize.h"

using namespace tandrel::cli;

namespace {

// For a refused text, bytes is not compared, so the 0 in those rows is only a filler.
struct SizeCase {
    const char* text;
    bool ok;
    std::int64_t bytes;
};

// GoogleTest finds this by the type's namespace and uses it to print a parameter as its quoted
// text in place of raw bytes.
std::ostream& operator<<(std::ostream& out, const SizeCase& c) {
    return out << '"' << c.text << '"';
}

class ParseSize : public testing::TestWithParam<SizeCase> {};

TEST_P(ParseSize, ReadsBytesWithBinaryAndDecimalUnits) {
    // No row expects -7, so a call that reports success without storing a number fails the second
    // check.
    std::int64_t bytes = -7;
    EXPECT_EQ(parse_size(GetParam().text, bytes), GetParam().ok) << GetParam().text;
    if (GetParam().ok) {
        EXPECT_EQ(bytes, GetParam().bytes) << GetParam().text;
    }
}

// A bare unit letter or KiB counts in powers of 1024, and a unit ending in B in powers of 1000: 2K
// is 2048 but 2KB is 2000. 9223372036854775807 is the largest value that fits; 8388608T is 2^23
// times 2^40, thus 2^63, one too many, and has to be refused instead of wrapping round. Zero,
// signs, fractions and inner blanks are refused too.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseSize,
    testing::Values(SizeCase{"1", true, 1}, SizeCase{"700", true, 700}, SizeCase{"2K", true, 2048},
                    SizeCase{"2k", true, 2048}, SizeCase{"2KiB", true, 2048},
                    SizeCase{"2KB", true, 2000}, SizeCase{"2kB", true, 2000},
                    SizeCase{"700M", true, 700LL << 20}, SizeCase{"700MB", true, 700000000},
                    SizeCase{"3G", true, 3LL << 30}, SizeCase{"3GB", true, 3000000000LL},
                    SizeCase{"2T", true, 2LL << 40}, SizeCase{"2TB", true, 2000000000000LL},
                    SizeCase{"9223372036854775807", true, 9223372036854775807LL},
                    SizeCase{"9223372036854775808", false, 0}, SizeCase{"8388608T", false, 0},
                    SizeCase{"0", false, 0}, SizeCase{"0K", false, 0}, SizeCase{"", false, 0},
                    SizeCase{"K", false, 0}, SizeCase{"-5", false, 0}, SizeCase{"1.5M", false, 0},
                    SizeCase{"10X", false, 0}, SizeCase{"10KX", false, 0},
                    SizeCase{"10 K", false, 0}, SizeCase{"10P", false, 0},
                    SizeCase{"10b", false, 0}));

// A word stands for a size less 15 bytes, so cd gives 699999985, while the number 700MB gives the
// full 700000000. Words match in either case but only as a whole: dvd9 is refused although it
// begins with dvd.
TEST(ParsePieceSize, TheWordsOfMediaBesideNumbers) {
    const SizeCase cases[] = {
        {"fat32", true, 4294967295LL - 15},
        {"FAT32", true, 4294967295LL - 15},
        {"cd", true, 700000000 - 15},
        {"dvd", true, 4700000000LL - 15},
        {"bd", true, 25000000000LL - 15},
        {"700MB", true, 700000000},
        {"dvd9", false, 0},
        {"floppy", false, 0},
    };
    for (const SizeCase& c : cases) {
        std::int64_t bytes = -7;
        EXPECT_EQ(parse_piece_size(c.text, bytes), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(bytes, c.bytes) << c.text;
        }
    }
    EXPECT_EQ(size_word_list(), "fat32, cd, dvd or bd");
}

struct CountCase {
    const char* text;
    bool ok;
    int count;
};

std::ostream& operator<<(std::ostream& out, const CountCase& c) {
    return out << '"' << c.text << '"';
}

class ParseCount : public testing::TestWithParam<CountCase> {};

// Both ends of the range are accepted, and 1 and 100 just outside it are not.
TEST_P(ParseCount, TakesWholeNumbersFrom2To99) {
    int count = -7;
    EXPECT_EQ(parse_count(GetParam().text, count), GetParam().ok) << GetParam().text;
    if (GetParam().ok) {
        EXPECT_EQ(count, GetParam().count);
    }
}

// The text 010 is read as decimal ten; read as octal it would give 8. Size units are not accepted
// here, so 5K fails.
INSTANTIATE_TEST_SUITE_P(Table, ParseCount,
                         testing::Values(CountCase{"2", true, 2}, CountCase{"99", true, 99},
                                         CountCase{"010", true, 10}, CountCase{"1", false, 0},
                                         CountCase{"100", false, 0}, CountCase{"0", false, 0},
                                         CountCase{"2.5", false, 0}, CountCase{"", false, 0},
                                         CountCase{"5K", false, 0}, CountCase{"-3", false, 0}));

}  // namespace
