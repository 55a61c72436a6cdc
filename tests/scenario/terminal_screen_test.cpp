// Tandrel at home in a terminal: Ctrl+Z and the shell's fg, a window too
// small for its screens, a window resized, line editing by characters. The
// program runs on a pseudo-terminal of its own and its screen is read back
// through the terminal emulator.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <thread>
#include <vector>

#include "pty_program.h"
#include "scenario.h"
#include "screen.h"

namespace {

using namespace ptytest;

/// Where `after` (of at least 80 by 25) does not show what `before` showed,
/// text and colours, with nothing beyond; empty when it shows the same.
std::string differences(const Screen& before, const Screen& after) {
    std::string found;
    for (int row = 1; row <= 30; ++row) {
        const std::string wanted = row <= 25 ? before.row(row) : "";
        if (after.row(row) != wanted) {
            found += "row " + std::to_string(row) + ": \"" + after.row(row) + "\" instead of \"" +
                     wanted + "\"\n";
        }
        for (int column = 1; row <= 25 && column <= 80; ++column) {
            if (after.fg(row, column) != before.fg(row, column) ||
                after.bg(row, column) != before.bg(row, column)) {
                found += "colours at row " + std::to_string(row) + ", column " +
                         std::to_string(column) + "\n";
                break;
            }
        }
    }
    return found;
}

/// Reads the output until nothing more comes for a while.
void settle(PtyProgram& program) {
    while (program.drain(200ms)) {
    }
}

/// Waits until the program is stopped ('T').
bool stopped(PtyProgram& program) {
    return program.until([&] { return program.state() == 'T'; }, 5s);
}

/// Reaches the prompt for a typed source and types `typed`.
void typesource(PtyProgram& program, std::string_view typed) {
    ASSERT_TRUE(program.next("Make your choice: "));
    program.send("1");
    ASSERT_TRUE(program.next("Make your choice: "));
    program.send("2");
    ASSERT_TRUE(program.next("Source (<<ENTER>> to escape): "));
    program.send(typed);
    ASSERT_TRUE(program.next(typed.substr(0, typed.find('\x7f'))));
}

TEST(TerminalScreen, StopAndContinueGiveTheTerminalBackAndRedrawTheLineBeingTyped) {
    struct Way {
        const char* what;
        void (*stop)(PtyProgram& p);
    };
    const Way ways[] = {
        {"Ctrl+Z", [](PtyProgram& p) { p.send("\x1a"); }},
        {"SIGTSTP", [](PtyProgram& p) { kill(p.pid(), SIGTSTP); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        const termios before = freshsettings();
        PtyProgram program(before);
        typesource(program, "C:\\TMP\\\xC3\x84rg");
        settle(program);
        const auto shown = rowsof(program.output());
        ASSERT_EQ(shown[18], "Source (<<ENTER>> to escape): C:\\TMP\\\xC3\x84rg") << joined(shown);
        way.stop(program);
        ASSERT_TRUE(stopped(program));
        EXPECT_TRUE(samesettings(program.settings(), before)) << "raw mode while stopped";
        // The shell writes over the screen while the program is stopped.
        program.shellwrite("\x1b[2J\x1b[H[1]+  Stopped    tandrel\r\n$ fg\r\n");
        ASSERT_TRUE(program.next("$ fg"));
        ASSERT_NE(rowsof(program.output()), shown);
        const std::size_t stop = program.output().size();
        kill(program.pid(), SIGCONT);
        EXPECT_TRUE(program.settingsbecome([](const termios& t) { return !cooked(t); }));
        EXPECT_TRUE(program.until([&] { return rowsof(program.output()) == shown; }, 5s))
            << "after fg:\n"
            << joined(rowsof(program.output())) << "before the stop:\n"
            << joined(shown);
        EXPECT_GT(program.output().size(), stop);
        // Typing goes on where it was.
        program.send("er");
        EXPECT_TRUE(program.until(
            [&] {
                return rowsof(program.output())[18] ==
                       "Source (<<ENTER>> to escape): C:\\TMP\\\xC3\x84rger";
            },
            5s))
            << joined(rowsof(program.output()));
    }
}

TEST(TerminalScreen, BackspaceRemovesAWholeCharacterOnATerminalAndOnAPipe) {
    TempDir tmp;
    tmp.patterned("s5/\xC3\x84rger.txt", 1000);
    const std::string dir = (tmp.path() / "s5").string() + "/";
    // Ö, Backspace, Ärger.txt
    const std::string typed = dir + "\xC3\x96\x7f\xC3\x84rger.txt";
    {
        SCOPED_TRACE("terminal");
        PtyProgram program(freshsettings());
        typesource(program, typed + "\r");
        ASSERT_TRUE(program.next("with filesize: ")) << plaintext(program.output());
        EXPECT_TRUE(program.next("1000 bytes"));
        settle(program);
        EXPECT_EQ(program.output().find("file does not exist"), std::string::npos);
        const auto rows = rowsof(program.output());
        EXPECT_NE(joined(rows).find("): " + dir + "\xC3\x84rger.txt\n"), std::string::npos)
            << joined(rows);
    }
    SCOPED_TRACE("pipe");
    Scenario s;
    s.expect("Make your choice: ");
    s.key('1');
    s.expect("Make your choice: ");
    s.key('2');
    s.expect("Source (<<ENTER>> to escape): ");
    s.line(typed);
    s.expect("with filesize: 1000 bytes");
    EXPECT_EQ(s.output().find("file does not exist"), std::string::npos);
}

TEST(TerminalScreen, WindowTooSmallShowsAMessageUntilItIsLargeEnough) {
    const termios before = freshsettings();
    PtyProgram program(before, {}, 60, 20);
    ASSERT_TRUE(program.waitfor("Please enlarge it.")) << program.output();
    settle(program);
    Screen small(60, 20);
    small.feed(program.output());
    EXPECT_EQ(small.row(1), "Window too small!") << small.dump();
    EXPECT_EQ(small.row(2), "Tandrel needs 80x25,");
    EXPECT_EQ(small.row(3), "this one is 60x20.");
    EXPECT_EQ(small.row(4), "Please enlarge it.");
    for (int row = 5; row <= 20; ++row) {
        EXPECT_EQ(small.row(row), "") << "row " << row << "\n" << small.dump();
    }
    // A key typed meanwhile is not taken as an answer nobody saw.
    program.send("3");
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(program.ended());
    const std::size_t resized = program.output().size();
    program.resize(80, 25);
    ASSERT_TRUE(program.until(
        [&] { return rowsof(program.output().substr(resized))[8] == "Make your choice:"; }, 5s))
        << joined(rowsof(program.output().substr(resized)));
    const auto menu = rowsof(program.output().substr(resized));
    EXPECT_EQ(menu[0], "TANDREL v3.0");
    EXPECT_EQ(menu[4], "1. Cut");
    program.send("3");
    EXPECT_TRUE(exitedwith(program.waitstatus(), 0));
    EXPECT_NE(program.output().find("Thanks for using Tandrel!"), std::string::npos);
}

TEST(TerminalScreen, ResizeRedrawsTheCurrentScreen) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;  ///< sent one by one, each after the last output settled
        const char* shown;              ///< the last text the screen shows
    };
    const Case cases[] = {
        {"menu", {}, "Make your choice: "},
        {"browser", {"1", "1"}, "type drive letter to change drive"},
        {"help page", {"0"}, "Hit <<ESC>> to exit help"},
        {"line being typed", {"1", "2", "C:\\TMP\\AB"}, "C:\\TMP\\AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const termios before = freshsettings();
        PtyProgram program(before);
        ASSERT_TRUE(program.next("Make your choice: "));
        for (const std::string& key : c.keys) {
            program.send(key);
            settle(program);
        }
        ASSERT_TRUE(program.waitfor(c.shown));
        settle(program);
        Screen shown(80, 25);
        shown.feed(program.output());
        const std::size_t resized = program.output().size();
        program.resize(100, 30);
        // Only what comes after the resize, on a screen of the new size: the
        // same text in the same colours, nothing past row 25 or column 80.
        std::string difference;
        EXPECT_TRUE(program.until(
            [&] {
                Screen after(100, 30);
                after.feed(program.output().substr(resized));
                difference = differences(shown, after);
                return difference.empty();
            },
            5s))
            << difference;
    }
}

}  // namespace
