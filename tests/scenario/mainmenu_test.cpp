/*
 * Drives the program through its main menu and help pages by keystrokes and checks the text, the
 * screen and the exit code. Each test waits with `expect` for the text that shows the program is
 * ready before it sends the next key, then ends the run and reads `exitcode`. Plain text is
 * checked in `output`, while rows, colours and the cursor are checked by feeding `rawoutput` to a
 * Screen. Help pages are compared with what `help_page` returns, so the tests need not repeat most
 * of their wording.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "help/helppages.h"
#include "scenario.h"
#include "screen.h"

using namespace tandrel::help;

namespace {

constexpr std::string_view Prompt = "Make your choice: ";
constexpr std::string_view Menu =
    "TANDREL v3.0 \n--------------\n\n0. Help/Info\n1. Cut\n2. Paste\n3. Exit\n\nMake your "
    "choice: ";

TEST(MainMenu, ExitAndEscSayFarewell) {
    const struct {
        std::string_view key;
        // What the menu shows for the key between its prompt and the farewell: ESC leaves no trace
        // there.
        std::string_view echo;
    } cases[] = {{"3", "3"}, {Scenario::Esc, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.echo);
        Scenario s;
        ASSERT_TRUE(s.expect(Prompt));
        s.keys(c.key);
        EXPECT_TRUE(s.expect("Thanks for using Tandrel!"));
        EXPECT_EQ(s.exitcode(), 0);
        // The whole output is compared, so a menu drawn twice or a stray character fails too.
        EXPECT_EQ(s.output(),
                  std::string(Menu) + std::string(c.echo) + "\n\nThanks for using Tandrel!\n");
    }
}

TEST(MainMenu, KeysThatAreNoChoiceDrawTheMenuAgain) {
    const struct {
        const char* what;
        std::string_view keys;
        // How often the menu is drawn in all, the first time included. F1 sends two keys and each
        // is refused by itself, which makes 1 + 2 = 3.
        std::size_t menus;
        std::string_view echoed;
    } cases[] = {
        {"a letter", "x", 2, "Make your choice: x"},
        {"ENTER: nothing shown", Scenario::Enter, 2, "Make your choice: TANDREL v3.0 \n"},
        {"a function key: its zero and its scan code", Scenario::F1, 3,
         "Make your choice: ;TANDREL v3.0 \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        ASSERT_TRUE(s.expect(Prompt));
        s.keys(c.keys);
        // Counts from 1 because the first prompt was awaited before the keys were sent.
        for (std::size_t i = 1; i < c.menus; ++i) {
            ASSERT_TRUE(s.expect(Prompt));
        }
        s.key('3');
        EXPECT_EQ(s.exitcode(), 0);
        EXPECT_EQ(occurrences(s.output(), "TANDREL v3.0 \n"), static_cast<int>(c.menus));
        EXPECT_NE(s.output().find(c.echoed), std::string::npos);
    }
}

TEST(MainMenu, ClosedInputEndsWith255) {
    Scenario s;
    ASSERT_TRUE(s.expect(Prompt));
    s.closeinput();
    EXPECT_EQ(s.exitcode(), 255);
}

TEST(MainMenu, IsDrawnOnAClearedScreenInLightGreyOnBlack) {
    Scenario s;
    ASSERT_TRUE(s.expect(Prompt));
    Screen screen;
    screen.feed(s.rawoutput());
    EXPECT_EQ(screen.row(1), "TANDREL v3.0");
    EXPECT_EQ(screen.row(2), "--------------");
    EXPECT_EQ(screen.row(3), "");
    EXPECT_EQ(screen.row(7), "3. Exit");
    EXPECT_EQ(screen.row(9), "Make your choice:");
    EXPECT_EQ(screen.fg(1, 1), 7);
    EXPECT_EQ(screen.bg(1, 1), 0);
    EXPECT_EQ(screen.cursorrow(), 9);
    // The prompt has 18 characters, its last blank included, so the cursor waits in column 19.
    EXPECT_EQ(screen.cursorcol(), 19);
    s.key('3');
    EXPECT_EQ(s.exitcode(), 0);
}

/// The last line of a help page that shows some text.
std::string lastwords(int page) {
    const auto lines = help_page(page);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        // Empty lines at the end are passed over, since an empty text could not tell a waiting
        // test that the page is drawn to its end.
        if (!line->empty()) {
            return std::string(*line);
        }
    }
    return {};
}

/// Checks that the screen shows `page` from row `top` on, and nothing below it.
void expectpage(const Screen& screen, int page, int top) {
    SCOPED_TRACE("page " + std::to_string(page) + "\n" + screen.dump());
    const auto lines = help_page(page);
    int row = top;
    for (std::string_view line : lines) {
        EXPECT_EQ(screen.row(row), line) << "row " << row;
        ++row;
    }
    // `row` goes on from the line after the page: three lines from row 5 fill rows 5 to 7, and row
    // 8 onwards must be empty. Text left over from an earlier screen fails here.
    for (; row <= HelpRows; ++row) {
        EXPECT_EQ(screen.row(row), "") << "row " << row;
    }
}

TEST(Help, PagesThroughAllPagesAndBackToTheMenu) {
    Scenario s;
    ASSERT_TRUE(s.expect(Prompt));
    s.key('0');
    ASSERT_TRUE(s.expect(lastwords(1)));
    {
        Screen screen;
        screen.feed(s.rawoutput());
        EXPECT_EQ(screen.row(1), "");
        EXPECT_EQ(screen.row(2),
                  "Use <<PAGEDOWN>> and <<PAGEUP>> to scroll through the help pages");
        EXPECT_EQ(screen.row(3), "Hit <<ESC>> to exit help");
        EXPECT_EQ(screen.row(4), "");
        // The two hints and the blank rows around them take rows 1 to 4, so page one starts at row
        // 5 on this first screen.
        expectpage(screen, 1, 5);
    }
    for (int page = 2; page <= HelpPageCount; ++page) {
        s.keys(Scenario::PgDn);
        ASSERT_TRUE(s.expect(lastwords(page)));
        Screen screen;
        screen.feed(s.rawoutput());
        // Later pages come without the hints and start at row 1.
        expectpage(screen, page, 1);
    }
    // One more PGDN on the last page leaves the help, just as ESC does.
    s.keys(Scenario::PgDn);
    ASSERT_TRUE(s.expect(Prompt));
    Screen screen;
    screen.feed(s.rawoutput());
    EXPECT_EQ(screen.row(1), "TANDREL v3.0");
    EXPECT_EQ(screen.fg(1, 1), 7);
    EXPECT_EQ(screen.bg(1, 1), 0);
    s.key('3');
    EXPECT_EQ(s.exitcode(), 0);
}

TEST(Help, PgUpGoesBackAndStopsAtPageOne) {
    Scenario s;
    ASSERT_TRUE(s.expect(Prompt));
    s.key('0');
    ASSERT_TRUE(s.expect(lastwords(1)));
    s.keys(Scenario::PgDn);
    ASSERT_TRUE(s.expect(lastwords(2)));
    s.keys(Scenario::PgUp);
    ASSERT_TRUE(s.expect(lastwords(1)));
    s.keys(Scenario::PgUp);
    ASSERT_TRUE(s.expect(lastwords(1)));
    Screen screen;
    screen.feed(s.rawoutput());
    // Page one drawn again after PGUP starts at row 1, not at row 5 as on entry, because the hints
    // are not repeated.
    expectpage(screen, 1, 1);
    s.keys(Scenario::Esc);
    ASSERT_TRUE(s.expect(Prompt));
    s.key('3');
    EXPECT_EQ(s.exitcode(), 0);
}

TEST(Help, EscLeavesFromTheFirstScreen) {
    Scenario s;
    ASSERT_TRUE(s.expect(Prompt));
    s.key('0');
    ASSERT_TRUE(s.expect("Hit <<ESC>> to exit help"));
    ASSERT_TRUE(s.expect(lastwords(1)));
    s.keys(Scenario::Esc);
    ASSERT_TRUE(s.expect(Prompt));
    s.key('3');
    EXPECT_EQ(s.exitcode(), 0);
    // Once at the start and once after the help.
    EXPECT_EQ(occurrences(s.output(), "TANDREL v3.0 \n"), 2);
    EXPECT_EQ(occurrences(s.output(), "2. How?"), 0);
}

}  // namespace
