// Cutting into a directory by a number of pieces.
#include <gtest/gtest.h>

#include "cut_steps.h"
#include "scenario.h"

using namespace cutsteps;

namespace {

// The count is kept as text because it is typed at the prompt. The data lists the pieces really
// written, which may be fewer than asked for.
struct NumberCase {
    std::int64_t source;
    const char* asked;
    std::vector<std::int64_t> data;  ///< data bytes of each piece written
};

std::ostream& operator<<(std::ostream& out, const NumberCase& c) {
    return out << c.source << " bytes in " << c.asked << " pieces";
}

/// The dialogue from the count to the end, the pieces going next to the source.
void cutinto(Scenario& s, const char* count) {
    // The count has to be answered first, as the question about the destination follows it; 'y'
    // puts the pieces beside the source, where the callers look for them.
    piececount(s, count);
    s.key('y');
    s.expect("Successfull end of cutting...");
    endcut(s);
}

class CutByNumber : public testing::TestWithParam<NumberCase> {};

// The piece size is the whole quotient plus one, and the last piece takes the rest: 1000 bytes in
// 7 give 142 + 1 = 143, six pieces of 143 and one of 142.
TEST_P(CutByNumber, PieceSizeIsSourceDivCountPlusOne) {
    const NumberCase& c = GetParam();
    TempDir disk;
    Scenario s = withsource(disk, c.source);
    startcut(s, "C:\\SRC.DAT", '3');
    cutinto(s, c.asked);
    expectpieces(disk.path(), "SRC", c.data);
    // That line belongs to cutting by size, so it must not appear when only a count was given.
    EXPECT_EQ(s.output().find("Chosen max. size"), std::string::npos);
}

// Takes the vector by value, so the caller's list stays as it is while the shorter last piece is
// appended.
std::vector<std::int64_t> join(std::vector<std::int64_t> first, std::int64_t last) {
    first.push_back(last);
    return first;
}

// Because of the plus one, the count asked for is an upper limit. 10 bytes in 5 make pieces of 3
// and end after four; 99 bytes in 99 make pieces of 2 and end after fifty; 9702 in 99 fill exactly
// 98 pieces of 99, and one byte more brings the ninety-ninth.
INSTANTIATE_TEST_SUITE_P(
    Table, CutByNumber,
    testing::Values(NumberCase{2, "2", {2}}, NumberCase{3, "2", {2, 1}},
                    NumberCase{10, "3", {4, 4, 2}}, NumberCase{10, "4", {3, 3, 3, 1}},
                    NumberCase{10, "5", {3, 3, 3, 1}}, NumberCase{10, "6", times(5, 2)},
                    NumberCase{5, "10", times(5, 1)}, NumberCase{100, "4", {26, 26, 26, 22}},
                    NumberCase{100, "10", join(times(9, 11), 1)},
                    NumberCase{99, "99", join(times(49, 2), 1)},
                    NumberCase{9702, "99", times(98, 99)},
                    NumberCase{9703, "99", join(times(98, 99), 1)},
                    NumberCase{1000, "7", join(times(6, 143), 142)},
                    NumberCase{1000000, "3", {333334, 333334, 333332}}));

// The text ends with the prompt asked again, so once it has been seen the next count can be typed.
const char* const InvalidCount =
    "Invalid number given; it must be between 2 and 99...\n"
    "(contact author if you want more than 99 cut files)\n"
    "(to escape: just <<ENTER>>)\n"
    "Try again!\n\n"
    "Give number of pieces and <<ENTER>>: ";

TEST(CutByNumberScenario, CountsOutsideTwoToNinetyNineAreAskedAgain) {
    struct Accepted {
        std::vector<const char*> refused;
        const char* typed;
        std::vector<std::int64_t> data;
    };
    // Fractions go to the nearest whole number, 2.5 to 3: 20000 div 3 + 1 = 6667. The limits 1.5
    // and 99.5 are themselves refused, while 1.6 counts as 2 and 99.4 as 99, with pieces of 203
    // bytes.
    const std::vector<Accepted> cases = {
        {{"1", "1.5", "99.5", "100", "-5"}, "1.6", {10001, 9999}},
        {{}, "2.5", {6667, 6667, 6666}},
        {{}, "99.4", join(times(98, 203), 106)},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.typed);
        TempDir disk;
        Scenario s = withsource(disk, 20000);
        startcut(s, "C:\\SRC.DAT", '3');
        s.expect("Give number of pieces and <<ENTER>>: ");
        for (const char* typed : c.refused) {
            s.line(typed);
            s.expect(InvalidCount);
        }
        s.line(c.typed);
        s.expect("Is destination directory same as directory big file? (Y/n) ");
        s.key('y');
        s.expect("Successfull end of cutting...");
        endcut(s);
        expectpieces(disk.path(), "SRC", c.data);
    }
}

TEST(CutByNumberScenario, EnterAfterARefusedCountReturns) {
    TempDir disk;
    Scenario s = withsource(disk, 1000);
    startcut(s, "C:\\SRC.DAT", '3');
    s.expect("Give number of pieces and <<ENTER>>: ");
    s.line("100");
    s.expect(InvalidCount);
    // The empty line is the way out that the refusal itself offers, and it must still work after a
    // wrong count.
    s.line("");
    s.expect("No number given, returning to main menu...\nPush <<Enter>>");
    closeandexit(s);
    expectnopieces(disk.path(), "SRC");
}

TEST(CutByNumber, TheProgramItselfNamesThePiecesWithBackslashes) {
    // The shipped program, C: being '/': every layer's path joining is its own.
    TempDir disk;
    disk.patterned("SRC.DAT", 1000);
    Scenario s(disk.path());
    const std::string dir = dospath(disk.path());
    startcut(s, dir + "\\SRC.DAT", '3');
    piececount(s, "2");
    // Answering 'n' makes the program join a typed directory to the piece names, even though it is
    // the directory of the source. The pieces are 1000 div 2 + 1 = 501 bytes and the remaining
    // 499.
    s.key('n');
    typedir(s, dir);
    s.expect(dir + "\\SRC.pr1\nCreating header...\n");
    s.expect(dir + "\\SRC.pr2\nCreating header...\n");
    endcut(s);
    expectpieces(disk.path(), "SRC", {501, 499});
}

}  // namespace
