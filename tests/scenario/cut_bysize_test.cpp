// Cutting into a directory by a maximum piece size.
#include <gtest/gtest.h>

#include "cut_steps.h"
#include "scenario.h"

using namespace cutsteps;

namespace {

// One run through the size dialogue. Either data lists the pieces and refusal is empty, or data is
// empty and refusal is one of the three constants below. The label becomes part of the test's
// name, so it must be unique and made of letters, digits or underscores.
struct SizeCase {
    const char* label;
    std::int64_t source;             ///< bytes of C:\SRC.DAT
    // Keys other than 2 and 3 fall back to bytes: the table tries Enter, 'x' and Escape, and each
    // must be shown as 1.
    char unitkey;                    ///< key at the unit menu
    const char* unitshown;           ///< "Make your choice: " followed by this
    const char* typed;               ///< the size typed
    const char* chosen;              ///< the piece size line, "" when none is written
    std::vector<std::int64_t> data;  ///< data bytes of each piece; empty when refused
    const char* refusal;             ///< the text of a refusal
    char destkey;                    ///< answer to the destination question
};

std::ostream& operator<<(std::ostream& out, const SizeCase& c) {
    return out << c.label;
}

const char* const PieceTooSmall = "Error: a piece must hold at least 1 byte!";
const char* const SinglePiece = "Error! Number of pieces must be higher than 1! Press <<ENTER>>";
const char* const TooMany = "Error: The max. allowed total number of pieces (99)";

class CutBySize : public testing::TestWithParam<SizeCase> {};

TEST_P(CutBySize, WritesThePiecesOrRefuses) {
    const SizeCase& c = GetParam();
    TempDir disk;
    Scenario s = withsource(disk, c.source);
    startcut(s, "C:\\SRC.DAT", '2');
    s.expect(
        "Choose way of input of max. size of one piece...\n1. bytes (Default)\n2. kb\n"
        "3. mb\nMake your choice: ");
    s.key(c.unitkey);
    s.expect(std::string(c.unitshown) + "\n\nGive number of ");
    // The prompt is chosen by the unit shown and not by the key pressed, since a key like 'x' is
    // shown as 1.
    s.expect(c.unitshown[0] == '1' ? "bytes: " : c.unitshown[0] == '2' ? "kb : " : "mb : ");
    s.line(c.typed);
    if (*c.chosen != '\0') {
        s.expect(c.chosen);
    }
    // Refused cases end here, before the question about the destination, so their destkey is not
    // used.
    if (c.data.empty()) {
        s.expect(c.refusal);
        // This compares pointers, not texts. It works because the table uses the constants
        // themselves; a case with the same words written out as a literal might not match and
        // would skip the rest of the message.
        if (c.refusal == TooMany) {
            s.expect("is exceeded!\nPlease contact author of this software!\nPress <ENTER>");
        } else if (c.refusal == PieceTooSmall) {
            s.expect("Press <ENTER>");
        }
        // Every refusal waits for Enter before the dialogue goes on. The text of SinglePiece
        // already contains that request, so nothing more is expected for it above.
        s.line("");
        endcut(s);
        expectnopieces(disk.path(), "SRC");
        return;
    }
    s.expect("The total number of pieces will be: " + std::to_string(c.data.size()) + "\n");
    s.expect("Is destination directory same as directory big file? (Y/n) ");
    // Y, y, Enter and even 'z' count as yes, and the pieces land beside the source. The scenarios
    // further down show n and N leading to the choice of a directory.
    s.key(c.destkey);
    s.expect("Piece number: 1\nC:\\SRC.pr1\nCreating header...\nCopying " +
             std::to_string(c.data[0]) + " bytes...");
    s.expect("Successfull end of cutting...");
    endcut(s);
    expectpieces(disk.path(), "SRC", c.data);
    // The remainder is reported between pieces and not after the last one, so ten pieces give nine
    // reports.
    EXPECT_EQ(occurrences(s.output(), "Still to go: "), static_cast<int>(c.data.size()) - 1);
}

// Sizes are converted to bytes and then cut to a whole number: 1.5 kb is 1536, leaving 1464 of
// 3000; 1000.9 bytes is 1000; 0.0001 kb is about a tenth of a byte, so 0, and refused. 2048 mb is
// 2147483648, one more than a signed 32-bit number holds, and must not turn negative. 9900 bytes
// by 100 make 99 pieces, 9901 would make 100. HundredRefused puts the line with the total into
// chosen, because the check for that line further down is reached only by accepted cases.
INSTANTIATE_TEST_SUITE_P(
    Sizes, CutBySize,
    testing::Values(
        SizeCase{"TenPieces", 1000, '1', "1", "100", "Chosen max. size of one piece = 100 bytes",
                 times(10, 100), "", 'y'},
        SizeCase{"TwoPiecesEnterAsBytes", 1000, '\n', "1", "999", "", {999, 1}, "", 'Y'},
        SizeCase{"OnePieceRefused", 1000, 'x', "1", "1000", "", {}, SinglePiece, 'y'},
        SizeCase{"NinetyNineAccepted", 9900, '1', "1", "100", "", times(99, 100), "", '\n'},
        SizeCase{"HundredRefused",
                 9901,
                 '1',
                 "1",
                 "100",
                 "The total number of pieces will be: 100",
                 {},
                 TooMany,
                 'y'},
        SizeCase{"Kilobytes",
                 3000,
                 '2',
                 "2",
                 "1.5",
                 "Chosen max. size of one piece = 1536 bytes",
                 {1536, 1464},
                 "",
                 'z'},
        SizeCase{"Megabytes",
                 3000000,
                 '3',
                 "3",
                 "2",
                 "Chosen max. size of one piece = 2097152 bytes",
                 {2097152, 902848},
                 "",
                 'y'},
        SizeCase{"FractionOfAByteDropped",
                 1500,
                 '\x1b',
                 "1",
                 "1000.9",
                 "Chosen max. size of one piece = 1000 bytes",
                 {1000, 500},
                 "",
                 'y'},
        SizeCase{"TwoGigabytePieceIsOnePiece",
                 1000,
                 '3',
                 "3",
                 "2048",
                 "Chosen max. size of one piece = 2147483648 bytes",
                 {},
                 SinglePiece,
                 'y'},
        SizeCase{"ZeroBytesRefused",
                 1000,
                 '1',
                 "1",
                 "0",
                 "Chosen max. size of one piece = 0 bytes",
                 {},
                 PieceTooSmall,
                 'y'},
        SizeCase{"HalfByteRefused", 1000, '1', "1", "0.5", "", {}, PieceTooSmall, 'y'},
        SizeCase{"TinyKilobytesRefused", 1000, '2', "2", "0.0001", "", {}, PieceTooSmall, 'y'},
        SizeCase{"NegativeRefused",
                 1000,
                 '1',
                 "1",
                 "-5",
                 "Chosen max. size of one piece = -5 bytes",
                 {},
                 PieceTooSmall,
                 'y'}),
    [](const testing::TestParamInfo<SizeCase>& param) { return std::string(param.param.label); });

/// From the main menu to the piece size in bytes, typing `size`.
void startbytes(Scenario& s, std::string_view size) {
    startcut(s, "C:\\SRC.DAT", '2');
    s.expect("Make your choice: ");
    s.key('1');
    s.expect("bytes: ");
    s.line(size);
}

TEST(CutBySizeScenario, EmptySizeReturnsToTheCutEntry) {
    TempDir disk;
    Scenario s = withsource(disk, 1000);
    // An empty size is not read as 0: it leads back to the menu with a message of its own and not
    // to the refusal of a piece too small.
    startbytes(s, "");
    s.expect("no number given; returning to main menu...\nPush <<Enter>>");
    closeandexit(s);
    expectnopieces(disk.path(), "SRC");
}

TEST(CutBySizeScenario, ChosenDestinationDirectoryGetsThePieces) {
    TempDir disk;
    disk.patterned("SRC.DAT", 1000);
    disk.dir("OUT");
    Scenario s = Scenario::withDriveC(disk.path());
    startbytes(s, "600");
    s.expect("(Y/n) ");
    s.key('n');
    s.expect("Choose way of input of DESTINATION DIRECTORY...");
    // The wrong directory comes first, to show that the dialogue recovers and that the piece size
    // typed before is kept: the pieces are still 600 and 400 bytes.
    typedir(s, "C:\\NOSUCH");
    // A directory that is not there is dropped and the choice asked again.
    s.expect("Choose way of input of DESTINATION DIRECTORY...");
    typedir(s, "C:\\OUT");
    s.expect("Piece number: 1\nC:\\OUT\\SRC.pr1\n");
    s.expect("C:\\OUT\\SRC.pr2\n");
    endcut(s);
    expectpieces(disk.path() / "OUT", "SRC", {600, 400});
    // The directory of the source must stay free of pieces, or the answer 'n' would have had no
    // effect.
    expectnopieces(disk.path(), "SRC");
}

TEST(CutBySizeScenario, CancelledDestinationWritesNothing) {
    TempDir disk;
    Scenario s = withsource(disk, 1000);
    startbytes(s, "600");
    s.expect("(Y/n) ");
    s.key('N');
    s.expect("Choose way of input of DESTINATION DIRECTORY...");
    s.expect("Make your choice: ");
    // Escape is sent only once the menu has asked for a choice, so that it cancels this menu and
    // not an earlier question.
    s.keys(Scenario::Esc);
    s.expect("Push <<Enter>>");
    // Checked after the closing prompt has appeared, when the output holds the whole cancelled
    // dialogue. The step that looks at the free space must not have been reached.
    EXPECT_EQ(s.output().find("Checking free size"), std::string::npos);
    closeandexit(s);
    expectnopieces(disk.path(), "SRC");
}

}  // namespace
