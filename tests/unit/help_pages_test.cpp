/*
 * Checks the help in two steps: first the page texts as data, then the viewer that shows them on
 * scripted keys. The page tests hold the layout rules, such as screen size, underlined titles and
 * order of sections. The viewer tests build their expected screens from the same page texts, so a
 * change of wording mostly needs no change there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "help/helppages.h"
#include "help/showhelp.h"
#include "keys.h"
#include "plaintext.h"
#include "testconsole.h"

using namespace tandrel::help;

namespace {

/// The lines of the first screen above page 1.
constexpr int InstructionLines = 4;

// The length check comes first and keeps the index and substr within the line; it also asks for at
// least one character after the number, dot and blank.
bool istitle(std::string_view line) {
    return line.size() > 3 && line[0] >= '1' && line[0] <= '9' && line.substr(1, 2) == ". ";
}

bool isunderline(std::string_view line) {
    // all_of is true for an empty range, so without the first test a blank line would count as an
    // underline.
    return !line.empty() && std::all_of(line.begin(), line.end(), [](char c) { return c == '.'; });
}

/// The section titles of a page, in order.
std::vector<std::string> titles(int page) {
    std::vector<std::string> found;
    for (std::string_view line : help_page(page)) {
        if (istitle(line)) {
            found.emplace_back(line);
        }
    }
    return found;
}

TEST(HelpPages, FitTheScreen) {
    for (int page = 1; page <= HelpPageCount; ++page) {
        SCOPED_TRACE(page);
        const auto lines = help_page(page);
        // The first screen holds the instructions and page 1 together, so the page has that many
        // rows less to fill.
        const int above = page == 1 ? InstructionLines : 0;
        EXPECT_LE(above + static_cast<int>(lines.size()), HelpRows);
        for (std::string_view line : lines) {
            EXPECT_LE(line.size(), static_cast<std::size_t>(HelpColumns)) << line;
        }
    }
    // Page 3 fills the screen exactly. WritesTheLastLineOfAFullPageWithoutLineEnd relies on this.
    EXPECT_EQ(help_page(3).size(), static_cast<std::size_t>(HelpRows));
}

TEST(HelpPages, UnderlineEveryTitleWithDots) {
    for (int page = 1; page <= HelpPageCount; ++page) {
        SCOPED_TRACE(page);
        const auto lines = help_page(page);
        int sections = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Checks from the underline up to its title; the second half of the loop checks from
            // the title down, so neither can stand alone.
            if (isunderline(lines[i])) {
                ASSERT_GT(i, 0u);
                EXPECT_TRUE(istitle(lines[i - 1])) << lines[i - 1];
                EXPECT_EQ(lines[i].size(), lines[i - 1].size()) << lines[i - 1];
            }
            if (!istitle(lines[i])) {
                continue;
            }
            ++sections;
            ASSERT_LT(i + 2, lines.size()) << lines[i];
            EXPECT_EQ(lines[i + 1], std::string(lines[i].size(), '.')) << lines[i];
            // A blank line follows the underline on the other pages, but page 3 has to go straight
            // on with its text.
            EXPECT_EQ(lines[i + 2].empty(), page != 3) << lines[i];
        }
        EXPECT_GE(sections, 1);
    }
}

TEST(HelpPages, KeepTheirSectionsInOrder) {
    using Titles = std::vector<std::string>;
    EXPECT_EQ(titles(1), Titles{"1. What?"});
    EXPECT_EQ(titles(2), Titles{"2. How?"});
    EXPECT_EQ(titles(3), Titles{"3. Advantages?"});
    EXPECT_EQ(titles(4), (Titles{"4. Disadvantages?", "5. Notes"}));
    ASSERT_EQ(titles(5).size(), 1u);
    // Only the numbers of the last two sections are fixed; their wording is free to change.
    EXPECT_EQ(titles(5)[0].substr(0, 3), "6. ");
    ASSERT_EQ(titles(6).size(), 1u);
    EXPECT_EQ(titles(6)[0].substr(0, 3), "7. ");
}

TEST(HelpPages, HeadPageOneWithTheProductLine) {
    const auto lines = help_page(1);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Tandrel v3.0");
    EXPECT_EQ(lines[1], std::string(lines[0].size(), '*'));
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "1. What?");
}

TEST(HelpPages, PageFourHasTheNotes) {
    const auto lines = help_page(4);
    const auto notes = std::find(lines.begin(), lines.end(), "5. Notes");
    ASSERT_NE(notes, lines.end());
    // The checks below step back three lines from the title, which must not lead before the start
    // of the page.
    ASSERT_GE(notes - lines.begin(), 3);
    EXPECT_EQ(*(notes - 1), "");
    EXPECT_EQ(*(notes - 2), "");
    EXPECT_NE(*(notes - 3), "");
    EXPECT_NE(std::find(notes, lines.end(),
                        "* The maximum number of disks or pieces for one file is 99."),
              lines.end());
    EXPECT_EQ(lines.back(), "");
}

/// The text of a page as the help writes it, every line ended.
std::string pagetext(int page) {
    std::string text;
    for (std::string_view line : help_page(page)) {
        text.append(line).append("\n");
    }
    return text;
}

constexpr const char* Instructions =
    "\nUse <<PAGEDOWN>> and <<PAGEUP>> to scroll through the help pages\n"
    "Hit <<ESC>> to exit help\n\n";
using keys::PgDn;
using keys::PgUp;

TEST(ShowHelp, LeavesOnEscFromTheFirstScreen) {
    TestConsole console("\x1b");
    showhelp();
    // Searching for both as one string shows that page 1 follows the instructions with nothing
    // between them.
    EXPECT_NE(console.text().find(Instructions + pagetext(1)), std::string::npos);
    EXPECT_EQ(occurrences(console.text(), "1. What?"), 1);
}

TEST(ShowHelp, PgUpOnPageOneShowsItAgainWithoutInstructions) {
    TestConsole console(std::string(PgUp) + "\x1b");
    showhelp();
    EXPECT_EQ(occurrences(console.text(), pagetext(1)), 2);
    EXPECT_EQ(occurrences(console.text(), "Hit <<ESC>> to exit help"), 1);
}

TEST(ShowHelp, OtherKeysChangeNothing) {
    // The function and cursor keys begin with the ESC byte themselves, so this also shows that
    // such a sequence is not taken for the ESC key that leaves the help.
    TestConsole console(std::string("\nx7\x1bOP\x1b[A") + "\x1b");
    showhelp();
    EXPECT_EQ(occurrences(console.text(), "1. What?"), 1);
    EXPECT_EQ(occurrences(console.text(), "2. How?"), 0);
}

TEST(ShowHelp, PagesForwardAndBackAndLeavesAfterTheLast) {
    std::string keys;
    for (int i = 0; i < 3; ++i) {
        keys += PgDn;  // to page 4
    }
    keys += PgUp;  // page 3
    // From page 3 these lead to 4, 5 and 6, and the fourth goes past the end. No ESC follows, so
    // that last step has to end the help.
    for (int i = 0; i < 4; ++i) {
        keys += PgDn;  // to page 6 and out
    }
    keys += "left unread";
    TestConsole console(keys);
    showhelp();
    const std::string text = console.text();
    std::size_t at = 0;
    // The search goes on behind each match, so the pages must appear in this order. Page 6 stands
    // twice because its first line is expected again on the step past the end.
    for (int page : {1, 2, 3, 4, 3, 4, 5, 6, 6}) {
        const std::string first(help_page(page).front());
        at = text.find(first, at);
        ASSERT_NE(at, std::string::npos) << "page " << page;
        at += first.size();
    }
    EXPECT_EQ(occurrences(text, std::string(help_page(6).front())), 2);
}

TEST(ShowHelp, WritesTheLastLineOfAFullPageWithoutLineEnd) {
    TestConsole console(std::string(PgDn) + std::string(PgDn) + "\x1b");
    showhelp();
    const std::string last(help_page(3).back());
    const std::string text = console.text();
    ASSERT_NE(text.find(last), std::string::npos);
    // Nothing may follow the last line. A line end after the bottom row would scroll the top line
    // of the page off the screen.
    EXPECT_EQ(text.substr(text.rfind(last)), last);
}

}  // namespace
