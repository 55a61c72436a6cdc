// The console fed from a string: keys, line input, output and the ways out.
#include <gtest/gtest.h>

#include <unistd.h>
#include <string>
#include <vector>

#include "consolefeed.h"
#include "platform/console/console.h"
#include "platform/console/consolestate.h"

using namespace tandrel::platform;

namespace {

// Each test feeds its keys as a string and reads the console's output back from `screen`.
class Console : public testing::Test {
  protected:
    // The console holds a pointer to `screen`, so it must be detached before the fixture is
    // destroyed.
    void TearDown() override { con_use_test_io("", nullptr); }
    void feed(std::string keys) { con_use_test_io(std::move(keys), &screen); }
    std::string screen;
};

// An extended key takes two reads, 0 and then its scan code. CR LF together give one 13 and a lone
// LF another, DEL reads as 8, and the unknown sequence ESC [ Z vanishes. An ESC that starts no
// sequence is a key of its own, both before 'x' and at the end of the input.
TEST_F(Console, KeysArriveAsCodesAndExtendedKeysAsZeroThenScanCode) {
    feed(
        "a\x1b[A\x1bOP\x1b[24~\r\n\n\x7f\x1b[Zq\x1b"
        "x\x1b");
    std::vector<int> expected = {'a', 0,  ScanUp, 0,   ScanF1, 0,   ScanF12,
                                 13,  13, 8,      'q', 27,     'x', 27};
    for (int key : expected) {
        EXPECT_EQ(con_readkey(), key);
    }
    // Reading single keys echoes nothing.
    EXPECT_EQ(screen, "");
}

TEST_F(Console, ReadlineEditsEchoesAndIgnoresOtherKeys) {
    struct Case {
        std::string keys;
        std::string line;
        std::string echo;
    };
    // Some literals are split because a \x escape swallows every hex digit after it: "\x7f"
    // followed directly by "c" would be one number. Each effective backspace echoes "\b \b" to
    // step back, blank the cell and step back again; on an empty line it echoes nothing.
    std::vector<Case> cases = {
        {"abc\r", "abc", "abc\n"},
        {"abc\bd\r", "abd", "abc\b \bd\n"},
        {"ab\x7f\x7f\x7f"
         "c\n",
         "c", "ab\b \b\b \bc\n"},
        {"\bx\r", "x", "x\n"},
        {"a\x1b[Db\x1bOP\x1b"
         "c\r",
         "abc", "abc\n"},
        {"a\tb\x01\r", "ab", "ab\n"},
        {"\r", "", "\n"},
        {"C:\\TEMP\\A B.TXT\r", "C:\\TEMP\\A B.TXT", "C:\\TEMP\\A B.TXT\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        screen.clear();
        // The extra 'z' shows that the line ends at ENTER and that the next key is left for the
        // following read.
        feed(c.keys + "z");
        EXPECT_EQ(con_readline(), c.line);
        EXPECT_EQ(screen, c.echo);
        EXPECT_EQ(con_readkey(), 'z');
    }
}

// Backspace removes all bytes of a character from the line but erases by screen column: € is three
// bytes and one "\b \b", while 漢 is three bytes and two.
TEST_F(Console, ReadlineBackspaceRemovesAWholeCharacter) {
    struct Case {
        std::string keys;
        std::string line;
        std::string echo;
    };
    // Ö and Ä take two bytes, € three, 𝄞 four; 漢 takes two columns.
    std::vector<Case> cases = {
        {"\xC3\x96\x7f\xC3\x84rger\r", "\xC3\x84rger", "\xC3\x96\b \b\xC3\x84rger\n"},
        {"a\xE2\x82\xAC\b\r", "a", "a\xE2\x82\xAC\b \b\n"},
        {"\xF0\x9D\x84\x9E\bb\r", "b", "\xF0\x9D\x84\x9E\b \bb\n"},
        {"x\xE6\xBC\xA2\b\r", "x", "x\xE6\xBC\xA2\b \b\b \b\n"},
        // A stray byte is a character of its own.
        {"a\x96\x96\b\r", "a\x96", "a\x96\x96\b \b\n"},
        {"\xC3\x96\b\b\bq\r", "q", "\xC3\x96\b \bq\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        screen.clear();
        feed(c.keys);
        EXPECT_EQ(con_readline(), c.line);
        EXPECT_EQ(screen, c.echo);
    }
}

// The LF of a pair is still unread when readline returns at the CR, so the console has to remember
// the CR across calls. Otherwise the second call would return an empty line instead of "two".
TEST_F(Console, ReadlineCrLfIsOneEnter) {
    feed("one\r\ntwo\r\n\r\n");
    EXPECT_EQ(con_readline(), "one");
    EXPECT_EQ(con_readline(), "two");
    EXPECT_EQ(con_readline(), "");
    EXPECT_EQ(screen, "one\ntwo\n\n");
}

// Characters beyond the 255th are neither stored nor echoed. In the second line the backspace
// therefore removes the 255th x, not one of the 45 dropped ones, and 'y' takes its place.
TEST_F(Console, ReadlineKeepsAtMost255Characters) {
    std::string typed(300, 'x');
    feed(typed + "\r" + typed + "\by\r");
    EXPECT_EQ(con_readline(), std::string(255, 'x'));
    EXPECT_EQ(screen, std::string(255, 'x') + "\n");
    screen.clear();
    EXPECT_EQ(con_readline(), std::string(254, 'x') + "y");
    EXPECT_EQ(screen, std::string(255, 'x') + "\b \by\n");
}

TEST_F(Console, OutputEscapes) {
    struct Case {
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*show)();
        std::string bytes;
    };
    // con_gotoxy takes column then row, while the escape sequence wants row first, so (40, 12)
    // becomes "12;40". Bright colours use the separate ranges from 90 and 100 instead of a bold
    // attribute. Byte F8, the degree sign of the DOS character set, leaves as UTF-8, and
    // 4294967296 checks that numbers are not cut to 32 bits.
    std::vector<Case> cases = {
        {[] { con_textcolor(Black); }, "\x1b[30m"},
        {[] { con_textcolor(Blue); }, "\x1b[34m"},
        {[] { con_textcolor(Green); }, "\x1b[32m"},
        {[] { con_textcolor(Cyan); }, "\x1b[36m"},
        {[] { con_textcolor(Red); }, "\x1b[31m"},
        {[] { con_textcolor(Magenta); }, "\x1b[35m"},
        {[] { con_textcolor(Brown); }, "\x1b[33m"},
        {[] { con_textcolor(LightGray); }, "\x1b[37m"},
        {[] { con_textcolor(DarkGray); }, "\x1b[90m"},
        {[] { con_textcolor(LightBlue); }, "\x1b[94m"},
        {[] { con_textcolor(LightRed); }, "\x1b[91m"},
        {[] { con_textcolor(Yellow); }, "\x1b[93m"},
        {[] { con_textcolor(White); }, "\x1b[97m"},
        {[] { con_textbackground(Black); }, "\x1b[40m"},
        {[] { con_textbackground(Blue); }, "\x1b[44m"},
        {[] { con_textbackground(Brown); }, "\x1b[43m"},
        {[] { con_textbackground(LightGray); }, "\x1b[47m"},
        {[] { con_textbackground(LightCyan); }, "\x1b[106m"},
        {[] { con_normvideo(); }, "\x1b[0m"},
        {[] { con_clrscr(); }, "\x1b[2J\x1b[H"},
        {[] { con_gotoxy(1, 1); }, "\x1b[1;1H"},
        {[] { con_gotoxy(40, 12); }, "\x1b[12;40H"},
        {[] { con_sound(220); }, "\a"},
        {[] { con_nosound(); }, ""},
        {[] { con_write("Insert disk \xF8 2"); }, "Insert disk \xC2\xB0 2"},
        {[] { con_writeln("done"); }, "done\n"},
        {[] { con_writeln(); }, "\n"},
        {[] { con_writenum(-42); }, "-42"},
        {[] { con_writenum(0); }, "0"},
        {[] { con_writenum(4294967296); }, "4294967296"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        screen.clear();
        // No keys are needed; the call directs the output into `screen`.
        feed("");
        cases[i].show();
        EXPECT_EQ(screen, cases[i].bytes);
    }
}

TEST_F(Console, TestInputIsNoTerminal) {
    feed("x");
    EXPECT_FALSE(con_isterminal());
}

using ConsoleDeathTest = Console;

TEST_F(ConsoleDeathTest, EndOfInputEndsTheProgramWith255) {
    // EXPECT_EXIT runs its block in a child process, so ending the program does not end the tests.
    // Two reads use up "ab" and the third finds the input at its end.
    EXPECT_EXIT(
        {
            feed("ab");
            con_readkey();
            con_readkey();
            con_readkey();
        },
        testing::ExitedWithCode(255), "");
    // A line cut off before ENTER is not returned; the program ends instead.
    EXPECT_EXIT(
        {
            feed("unfinished");
            con_readline();
        },
        testing::ExitedWithCode(255), "");
    EXPECT_EXIT(
        {
            feed("");
            con_readkey();
        },
        testing::ExitedWithCode(255), "");
}

// In the child the console's output goes to standard error, which the death
// test matches.
void outputtostderr() {
    // Only the child calls this, so the test process keeps its own standard output.
    dup2(STDERR_FILENO, STDOUT_FILENO);
}

// The break takes effect when byte 3 is reached, not when the input is set: the 'a' before it is
// still delivered, and the 'b' after it never is.
TEST_F(ConsoleDeathTest, CtrlCShowsTheBreakAndEndsWith255) {
    EXPECT_EXIT(
        {
            outputtostderr();
            con_use_test_io(
                "a\x03"
                "b\r",
                nullptr);
            if (con_readkey() == 'a') {
                // This read must not return. Were the first key not 'a', the block would finish
                // without exiting, and the death test would fail.
                con_readkey();
            }
        },
        testing::ExitedWithCode(255), "^\\^C\n$");
    // During line input the characters typed so far are already echoed, so "^C" follows "ab" on
    // the same line.
    EXPECT_EXIT(
        {
            outputtostderr();
            con_use_test_io("ab\x03", nullptr);
            con_readline();
        },
        testing::ExitedWithCode(255), "^ab\\^C\n$");
}

}  // namespace
