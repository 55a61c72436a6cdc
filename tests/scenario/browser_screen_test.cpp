// The keyboard browser on an emulated terminal: its screen by row, column and
// colour, its keys, and the paths it hands back. The browser runs in this
// process on drives mapped onto temporary directories; the current drive is
// the one whose directory holds the working directory. Only the drive that
// goes away between two keys needs the whole program as a child process.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "browser/browse.h"
#include "browser/choose.h"
#include "browser/dirlist.h"
#include "consolefeed.h"
#include "keys.h"
#include "platform/console/console.h"
#include "scenario.h"
#include "screen.h"
#include "testdrives.h"
#include "util/probes.h"

using namespace tandrel::platform;
using namespace tandrel::util;
using namespace tandrel::browser;

namespace {

using keys::Down;
using keys::Enter;
using keys::Esc;
using keys::PgDn;
using keys::PgUp;
using keys::Up;

/// `key` typed `times` times.
std::string times(int count, std::string_view key) {
    std::string keys;
    for (int i = 0; i < count; ++i) {
        keys += key;
    }
    return keys;
}

/// Keys joined.
std::string operator+(std::string_view a, std::string_view b) {
    // Strings and literals convert to string_view, so one overload serves chains such as "--" +
    // Down + Enter. At least one side of each + must be a class type, as two bare literals cannot
    // be added.
    return std::string(a) + std::string(b);
}

/// The bytes the console writes for what `draw` does.
template <typename Draw>
std::string console_bytes(Draw draw) {
    std::string out;
    con_use_test_io("", &out);
    draw();
    // The test output is taken back before the local string goes out of scope, so the console has
    // no reason to write to it later.
    con_use_test_io("", nullptr);
    return out;
}

/// Every pass of the browser starts by drawing its key help in light grey on
/// black from row 4, column 30.
std::string passstart() {
    // The marker is made with the console's own calls instead of a written escape sequence, so it
    // holds whatever bytes the console sends for them.
    return console_bytes([] {
        con_textcolor(LightGray);
        con_textbackground(Black);
        con_gotoxy(30, 4);
    });
}

/// The output of the browser up to the end of each of its passes.
std::vector<std::string> passes(const std::string& raw) {
    const std::string start = passstart();
    std::vector<std::size_t> starts;
    for (std::size_t at = raw.find(start); at != std::string::npos; at = raw.find(start, at + 1)) {
        starts.push_back(at);
    }
    std::vector<std::string> upto;
    // Each piece begins at the start of the output, not at its own pass, because a pass draws over
    // what earlier ones left on the screen. Starts at 100 and 300 in 500 bytes of output give the
    // pieces 0 to 300 and 0 to 500.
    for (std::size_t i = 1; i < starts.size(); ++i) {
        upto.push_back(raw.substr(0, starts[i]));
    }
    // The last pass has no following start to end it, so it takes the whole output; without any
    // start the result is empty.
    if (!starts.empty()) {
        upto.push_back(raw);
    }
    return upto;
}

/// One run of the browser (or of a choice prompt) on the keys.
struct Browsed {
    std::string result;
    std::string raw;
    /// The output up to the end of the last pass, before the browser leaves
    /// (restoring the colours and clearing the screen).
    std::string lastpass;
};

// The chooser runs with the keys as its input and its output gathered in raw. The keys must
// therefore bring it to its end, by ENTER on an entry or by ESC for instance.
template <typename Run>
Browsed run(std::string keys, Run chooser) {
    Browsed b;
    con_use_test_io(std::move(keys), &b.raw);
    b.result = chooser();
    con_use_test_io("", nullptr);
    // This comes after the chooser's output is complete, since console_bytes sets the test output
    // for itself and would take the place of raw.
    const std::string ending = console_bytes([] {
        con_normvideo();
        con_clrscr();
    });
    // When the output ends in other bytes, lastpass stays empty and a screen fed with it is blank.
    if (b.raw.ends_with(ending)) {
        b.lastpass = b.raw.substr(0, b.raw.size() - ending.size());
    }
    return b;
}

Browsed browsed(std::string keys) {
    return run(std::move(keys), [] { return browse(""); });
}

/// A screen fed with output.
std::unique_ptr<Screen> screenof(std::string_view raw) {
    auto screen = std::make_unique<Screen>();
    screen->feed(raw);
    return screen;
}

/// A listing row: a blank, the name padded to 12, two blanks, the size text padded to 9.
std::string entryrow(std::string name, std::string size) {
    // A row is 1 + 12 + 2 + 9 = 24 columns wide, hence the tests' reads of columns 1 to 24. A
    // longer name is cut to 12 characters, but a longer size text is kept whole and would widen
    // the row.
    name.resize(12, ' ');
    if (size.size() < 9) {
        size.resize(9, ' ');
    }
    return " " + name + "  " + size;
}

/// The name of entry `n` of a numbered listing: N01, N02 ...
std::string listname(int n) {
    // The leading zero makes the order by name the order by number, which the paging test counts
    // on; it holds up to 99.
    return (n < 10 ? "N0" : "N") + std::to_string(n);
}

/// The screen rows (4 to 23) drawn yellow on blue.
std::vector<int> highlightedrows(const Screen& s) {
    // All matching rows are gathered, so comparing with a vector of one row also proves that no
    // second row is highlighted. Only column 1 is looked at.
    std::vector<int> rows;
    for (int row = 4; row <= 23; ++row) {
        if (s.fg(row, 1) == Yellow && s.bg(row, 1) == Blue) {
            rows.push_back(row);
        }
    }
    return rows;
}

// Line i is expected on row 4 + i from column 30, so the order matters; the six lines fill rows 4
// to 9.
const std::vector<std::string> HelpLines = {
    "Use keys...",
    "press <<ENTER>> to select a file or directory!",
    "UP, DOWN, PAGEUP, PAGEDOWN to go up and down",
    "\"+\" to get into selected directory",
    "\"-\" to get out of actual browsing directory",
    "type drive letter to change drive",
};

/// Drives C: and D:; C:\DIR holds FILE.TXT, FILE, SUBDIR (empty) and 123,
/// D: holds DFILE. The browser starts in C:\DIR.
class BrowserScreen : public ::testing::Test {
  protected:
    // The lengths of the contents are the sizes the listing must show: 8, 4 and 3 bytes. The
    // working directory is remembered before it is changed, for TearDown to go back to.
    void SetUp() override {
        home_ = fs::current_path();
        c_.file("DIR/FILE.TXT", "8 bytes.");
        c_.file("DIR/FILE", "four");
        c_.file("DIR/123", "abc");
        c_.dir("DIR/SUBDIR");
        d_.file("DFILE", "dfile");
        set_test_drives({{'C', c_.path().string()}, {'D', d_.path().string()}});
        fs::current_path(c_.path() / "DIR");
    }
    // This runs before the TempDir members are destroyed, so the process has left their
    // directories by then.
    void TearDown() override { fs::current_path(home_); }

    fs::path home_;
    TempDir c_;
    TempDir d_;
};

TEST_F(BrowserScreen, DrawsTheListingTheHelpAndThePath) {
    const Browsed b = browsed(std::string(Esc));
    EXPECT_EQ(b.result, "");
    ASSERT_FALSE(b.lastpass.empty()) << "the browser did not end with normal colours and a clear";
    // Everything has to be placed by cursor moves, as a line end would move the cursor by itself
    // and scroll the screen when written on its last row.
    EXPECT_EQ(b.raw.find_first_of("\r\n"), std::string::npos) << "a line end was written";
    const auto s = screenof(b.lastpass);
    SCOPED_TRACE(s->dump());

    EXPECT_EQ(s->row(1), "");
    EXPECT_EQ(s->row(2), "Browsing 4 files and/or directories in...");
    EXPECT_EQ(s->fg(2, 1), LightGray);
    EXPECT_EQ(s->bg(2, 1), Black);
    // The path's grey bar has a blank on either side: 1 + 6 + 1 = 8 columns for C:\DIR. Column 9
    // is read as well, to see that the bar ends there.
    EXPECT_EQ(s->text(3, 1, 9), " C:\\DIR  ");
    for (const int col : {1, 2, 8}) {
        EXPECT_EQ(s->fg(3, col), Black) << col;
        EXPECT_EQ(s->bg(3, col), LightGray) << col;
    }
    EXPECT_EQ(s->bg(3, 9), Black);

    // The rows are expected in the order of the names, which is not the order in which SetUp makes
    // the entries.
    const std::vector<std::string> rows = {entryrow("123", "3"), entryrow("FILE", "4"),
                                           entryrow("FILE.TXT", "8"), entryrow("SUBDIR", "<DIR>")};
    for (int i = 0; i < 4; ++i) {
        const int row = 4 + i;
        // One column more than the row's 24 is read, so that anything written past its end is
        // noticed.
        EXPECT_EQ(s->text(row, 1, 25), rows[i] + " ") << row;
        const int fg = i == 0 ? Yellow : LightGray;
        const int bg = i == 0 ? Blue : Black;
        for (const int col : {1, 2, 24}) {
            EXPECT_EQ(s->fg(row, col), fg) << row << "," << col;
            EXPECT_EQ(s->bg(row, col), bg) << row << "," << col;
        }
    }
    // Four entries leave rows 8 to 23 of the twenty-row page unused; they must be blank up to the
    // key help in column 30.
    for (int row = 8; row <= 23; ++row) {
        EXPECT_EQ(s->text(row, 1, 29), std::string(29, ' ')) << row;
        EXPECT_EQ(s->bg(row, 1), Black) << row;
    }
    for (std::size_t i = 0; i < HelpLines.size(); ++i) {
        const int row = 4 + static_cast<int>(i);
        EXPECT_EQ(s->text(row, 30, static_cast<int>(HelpLines[i].size()) + 1), HelpLines[i] + " ")
            << row;
        EXPECT_EQ(s->fg(row, 30), LightGray) << row;
        EXPECT_EQ(s->bg(row, 30), Black) << row;
    }
    // Row 10, just below the key help, is where the browser's error messages appear, so it must be
    // empty here.
    EXPECT_EQ(s->row(10), "");
    EXPECT_EQ(s->row(24), "");
}

TEST_F(BrowserScreen, HandsBackThePathOfTheHighlightedEntry) {
    struct Case {
        const char* what;
        std::string keys;
        std::string result;
    };
    // From 123, two Downs reach FILE.TXT and three reach SUBDIR. An empty listing gives the
    // directory with its backslash and no name. The drive list has small letters, and a path
    // opened from it keeps them: "--", Down, "+" and ENTER go from C:\DIR by C: and the drive list
    // to d:\DFILE.
    const Case cases[] = {
        {"ENTER on the first entry", std::string(Enter), "C:\\DIR\\123"},
        {"ENTER on a file", times(2, Down) + Enter, "C:\\DIR\\FILE.TXT"},
        {"ENTER on a directory", times(3, Down) + Enter, "C:\\DIR\\SUBDIR"},
        {"ENTER in an empty listing", times(3, Down) + "+" + Enter, "C:\\DIR\\SUBDIR\\"},
        {"\"+\" on a file does nothing", times(2, Down) + "+" + Enter, "C:\\DIR\\FILE.TXT"},
        {"Up at the top stays", Up + Up + Enter, "C:\\DIR\\123"},
        {"ENTER in the drive list", "--" + Down + Enter, "d:"},
        {"\"-\" in the drive list does nothing", "---" + Down + Enter, "d:"},
        {"\"+\" in the drive list opens the drive", "--" + Down + "+" + Enter, "d:\\DFILE"},
        {"a drive letter lists the drive's root", "d" + Enter, "d:\\DFILE"},
        {"the drive letter keeps its case", "D" + Enter, "D:\\DFILE"},
        {"a letter of a missing drive changes nothing", Down + "m" + Enter, "C:\\DIR\\FILE"},
        {"other keys change nothing", Down + "!" + "\x1b[C" + "7" + Enter, "C:\\DIR\\FILE"},
        {"ESC whatever is highlighted", times(3, Down) + Esc, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(browsed(c.keys).result, c.result) << c.what;
    }
}

TEST_F(BrowserScreen, TakesDriveLettersOnlyAsPlainKeys) {
    // The scan codes of Up, PgUp, Down, PgDn, Home and F10 are the codes of
    // H, I, P, Q, G and D.
    std::vector<TestDrive> drives = {{'C', c_.path().string()}};
    for (const char letter : {'D', 'G', 'H', 'I', 'P', 'Q'}) {
        // Each of these letters needs a drive, because the letter of a missing drive changes
        // nothing and a scan code mistaken for it would go unnoticed.
        drives.push_back({letter, d_.path().string()});
    }
    set_test_drives(drives);
    const std::string home = "\x1b[H";
    const std::string f10 = "\x1b[21~";
    // Two Downs and one Up leave FILE highlighted. Four entries have no second page, so PgDn and
    // PgUp change nothing, and neither may Home or F10: a jump to the top would give 123, a change
    // of drive another letter.
    EXPECT_EQ(browsed(Down + Down + Up + PgDn + PgUp + home + f10 + Enter).result, "C:\\DIR\\FILE");
    for (const std::string letter : {"D", "G", "H", "I", "P", "Q"}) {
        EXPECT_EQ(browsed(letter + Enter).result, letter + ":\\DFILE");
    }
}

TEST_F(BrowserScreen, WalksUpToTheDriveList) {
    fs::current_path(c_.path() / "DIR" / "SUBDIR");
    struct Case {
        std::string keys;
        std::string pathrow;   // row 3
        std::string firstrow;  // row 4, columns 1 to 24
        std::string result;
    };
    // Each "-" goes up one level and the fourth has no further to go. The highlight then starts at
    // the first entry, not at the directory just left: from SUBDIR, "-" shows C:\DIR with 123
    // highlighted. A drive's row does not pad the name to 12, so its 10 characters are filled up
    // with 14 blanks.
    const Case cases[] = {
        {"", " C:\\DIR\\SUBDIR", std::string(24, ' '), "C:\\DIR\\SUBDIR\\"},
        {"-", " C:\\DIR", entryrow("123", "3"), "C:\\DIR\\123"},
        {"--", " C:", entryrow("DIR", "<DIR>"), "C:\\DIR"},
        {"---", " My Computer", " c:  <DIR>" + std::string(14, ' '), "c:"},
        {"----", " My Computer", " c:  <DIR>" + std::string(14, ' '), "c:"},
    };
    for (const Case& c : cases) {
        const Browsed b = browsed(c.keys + Enter);
        EXPECT_EQ(b.result, c.result) << c.keys;
        const auto s = screenof(b.lastpass);
        EXPECT_EQ(s->row(3), c.pathrow) << c.keys << "\n" << s->dump();
        EXPECT_EQ(s->text(4, 1, 24), c.firstrow) << c.keys << "\n" << s->dump();
        // Row 4 is highlighted even in the empty listing of SUBDIR, where it holds only blanks.
        EXPECT_EQ(highlightedrows(*s), std::vector<int>{4}) << c.keys;
    }
    const auto drives = screenof(browsed("---" + Enter).lastpass);
    EXPECT_EQ(drives->row(2), "Browsing 2 files and/or directories in...");
    EXPECT_EQ(drives->text(5, 1, 10), " d:  <DIR>");
}

TEST_F(BrowserScreen, ShowsARootWithoutTrailingBackslash) {
    fs::current_path(c_.path());
    const Browsed b = browsed(std::string(Enter));
    EXPECT_EQ(b.result, "C:\\DIR");
    const auto s = screenof(b.lastpass);
    // The bar is four columns wide, a blank on either side of C:, so column 5 is black again. The
    // backslash missing here is still put into the path handed back.
    EXPECT_EQ(s->text(3, 1, 5), " C:  ") << s->dump();
    EXPECT_EQ(s->bg(3, 4), LightGray);
    EXPECT_EQ(s->bg(3, 5), Black);
}

TEST_F(BrowserScreen, MovesTheHighlightAndThePage) {
    // The counts lie around the page of twenty rows: less than a page, exactly one, one entry
    // more, and more than two pages.
    for (const int count : {5, 20, 21, 45}) {
        for (int n = 1; n <= count; ++n) {
            c_.file("L" + std::to_string(count) + "/" + listname(n), "x");
        }
    }
    struct Case {
        int count;
        std::string keys;
        int top;     // the entry shown in row 4
        int cursor;  // the highlighted row of the page
    };
    // PgDn moves the top by 20, but not past the page that ends with the last entry: of 45 entries
    // that is 45 - 19 = 26, so the tops are 1, 21 and 26, and PgUp goes back to 6 and then 1.
    // Paging keeps the highlighted row of the page. Up and Down scroll by one entry once the
    // highlight is at the page's edge.
    const Case cases[] = {
        {5, times(6, Down), 1, 5},
        {5, Down + Up + Up, 1, 1},
        {5, times(3, PgDn), 1, 1},
        {20, std::string(PgDn), 1, 1},
        {20, times(25, Down), 1, 20},
        {21, std::string(PgDn), 2, 1},
        {21, times(22, Down), 2, 20},
        {45, times(19, Down), 1, 20},
        {45, times(20, Down), 2, 20},
        {45, times(21, Down), 3, 20},
        {45, std::string(PgDn), 21, 1},
        {45, times(2, PgDn), 26, 1},
        {45, times(3, PgDn), 26, 1},
        {45, times(2, PgDn) + PgUp, 6, 1},
        {45, times(2, PgDn) + PgUp + PgUp, 1, 1},
        {45, PgDn + Up, 20, 1},
        // PageUp from a top entry of exactly 20 goes to the first page.
        {45, times(38, Down) + PgUp, 1, 20},
        {45, times(4, Down) + PgDn, 21, 5},
        {45, times(19, Down) + times(3, PgDn) + times(5, Down), 26, 20},
    };
    for (const Case& c : cases) {
        fs::current_path(c_.path() / ("L" + std::to_string(c.count)));
        // The difference gives the case's index only because c is a reference into the array; with
        // a copy it would mean nothing.
        const std::string what =
            std::to_string(c.count) + " entries, case " + std::to_string(&c - cases);
        const Browsed b = browsed(c.keys + Enter);
        // The highlighted entry is top + cursor - 1: top 21 with cursor 5 is N25. On the screen
        // the same cursor is row 3 + 5 = 8.
        EXPECT_EQ(b.result,
                  "C:\\L" + std::to_string(c.count) + "\\" + listname(c.top + c.cursor - 1))
            << what;
        const auto s = screenof(b.lastpass);
        EXPECT_EQ(s->text(4, 1, 4), " " + listname(c.top)) << what << "\n" << s->dump();
        EXPECT_EQ(highlightedrows(*s), std::vector<int>{3 + c.cursor}) << what;
    }
}

TEST_F(BrowserScreen, ShowsAFailedDriveOnceInRed) {
    TempDir gone;
    gone.file("GFILE", "g");
    Scenario s = Scenario::withDrives(c_.path() / "DIR");
    s.drive('C', c_.path());
    s.drive('G', gone.path());
    // Each step waits for the output that shows the program has got that far before the next keys
    // are sent.
    ASSERT_TRUE(s.expect("Make your choice: "));  // main menu: cut
    s.key('1');
    ASSERT_TRUE(s.expect("Make your choice: "));  // the file: browse
    s.key('1');
    ASSERT_TRUE(s.expect("files and/or directories in..."));
    s.keys("--");
    ASSERT_TRUE(s.expect("My Computer"));  // listed with g:
    // The drive goes only after the list has been drawn with g:, so that Down still finds its
    // entry and "+" tries to open a drive that is no longer there.
    s.nodrive('G');
    s.keys(Down + "+");
    ASSERT_TRUE(s.expect("Drive invalid or not ready!"));
    ASSERT_TRUE(s.expect("files and/or directories in..."));
    // This key has no effect of its own, but it makes the browser draw one more pass, in which the
    // message must not be written again.
    s.keys("!");
    ASSERT_TRUE(s.expect("files and/or directories in..."));
    s.keys(Esc);
    ASSERT_TRUE(s.expect("No filename given"));
    s.closeinput();
    s.exitcode();

    const std::string raw = s.rawoutput();
    const std::string message = "Drive invalid or not ready!";
    const std::size_t first = raw.find(message);
    ASSERT_NE(first, std::string::npos);
    // The raw bytes are searched because a message written twice at the same place would look like
    // one on the screen.
    EXPECT_EQ(raw.find(message, first + 1), std::string::npos) << "the message was drawn twice";
    const std::vector<std::string> upto = passes(raw);
    // Each piece contains all the earlier ones, so the first with the message ends with the pass
    // that drew it, and the one after it belongs to the next pass.
    const auto shown = std::find_if(upto.begin(), upto.end(), [&](const std::string& out) {
        return out.find(message) != std::string::npos;
    });
    ASSERT_TRUE(shown != upto.end() && shown + 1 != upto.end());

    const auto failed = screenof(*shown);
    SCOPED_TRACE(failed->dump());
    EXPECT_EQ(failed->text(10, 30, 28), message + " ");
    EXPECT_EQ(failed->fg(10, 30), Red);
    EXPECT_EQ(failed->bg(10, 30), Black);
    EXPECT_EQ(failed->fg(2, 1), -1) << "the count line in the normal colours";
    EXPECT_EQ(failed->bg(2, 1), -1);
    // The drive list has been read anew: g: is gone from row 5, and the highlight, which was on
    // it, is back on row 4.
    EXPECT_EQ(failed->row(2), "Browsing 1 files and/or directories in...");
    EXPECT_EQ(failed->row(3), " My Computer");
    EXPECT_EQ(failed->text(4, 1, 10), " c:  <DIR>");
    EXPECT_EQ(failed->text(5, 1, 10), std::string(10, ' '));
    EXPECT_EQ(highlightedrows(*failed), std::vector<int>{4});

    const auto next = screenof(*(shown + 1));
    EXPECT_EQ(next->fg(2, 1), LightGray) << next->dump();
    EXPECT_EQ(next->bg(2, 1), Black);
}

TEST_F(BrowserScreen, ListsAliasesOfLongNamesThatLeadToTheRealFiles) {
    struct Entry {
        const char* host;
        const char* alias;
        std::size_t size;
    };
    // By these examples an alias takes the first six characters without blanks and dots, then ~1
    // and the last extension: "archive.tar.gz" becomes ARCHIV~1.GZ. No two sizes are alike, so an
    // alias that led to the wrong file would give a wrong size below.
    const Entry entries[] = {
        // in the order of the aliases
        {"archive.tar.gz", "ARCHIV~1.GZ", 11}, {"a very long name.txt", "AVERYL~1.TXT", 22},
        {".gitignore", "GITIGN~1", 33},        {"My Holiday Video.mp4", "MYHOLI~1.MP4", 44},
        {"SHORT.TXT", "SHORT.TXT", 55},        {"x y", "XY~1", 66},
    };
    for (const Entry& e : entries) {
        c_.file(fs::path("LONG") / e.host, std::string(e.size, 'x'));
    }
    fs::current_path(c_.path() / "LONG");
    const auto s = screenof(browsed(std::string(Esc)).lastpass);
    SCOPED_TRACE(s->dump());
    int row = 4;
    for (const Entry& e : entries) {
        EXPECT_EQ(s->text(row++, 1, 24), entryrow(e.alias, std::to_string(e.size)));
    }
    int downs = 0;
    // The "1" chooses browsing in the menu, and entry n, counted from 0, is reached with n Downs.
    // The path handed back is then used to ask for the file's size, which proves that the alias
    // can be opened as a name.
    for (const Entry& e : entries) {
        const std::string path =
            run("1" + times(downs++, Down) + Enter, [] { return choosefile(""); }).result;
        EXPECT_EQ(path, "C:\\LONG\\" + std::string(e.alias));
        EXPECT_EQ(fnamesize(path), static_cast<std::int64_t>(e.size)) << e.host;
    }
}

TEST_F(BrowserScreen, ListsTheFirstThousandOfALargerDirectory) {
    for (int n = 0; n < 1500; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "BIG/F%04d", n);
        c_.file(name, "");
    }
    fs::current_path(c_.path() / "BIG");
    // Sixty pages of 20 are more than the 1000 entries, so the top stops at 1000 - 19 = 981; 25
    // Downs are more than the page's rows and end on entry 1000.
    const Browsed b = browsed(times(60, PgDn) + times(25, Down) + Enter);
    // The browser ran in this process, so DirCount and DirList still hold its last listing.
    ASSERT_EQ(DirCount, 1000);
    // Slots count from 1. The strict comparison proves both the order and that no name is listed
    // twice.
    for (int n = 1; n < DirCount; ++n) {
        ASSERT_LT(slot(DirList, n).Name.view(), slot(DirList, n + 1).Name.view()) << n;
    }
    // The names are taken from DirList, since the test does not assume which thousand of the 1500
    // files are listed. They are padded with blanks to 12 characters, which the path must not
    // contain.
    const std::string last = stripspaces(slot(DirList, 1000).Name.view());
    EXPECT_EQ(b.result, "C:\\BIG\\" + last);
    EXPECT_TRUE(fileexists(b.result));
    const auto s = screenof(b.lastpass);
    SCOPED_TRACE(s->dump());
    EXPECT_EQ(s->row(2), "Browsing 1000 files and/or directories in...");
    EXPECT_EQ(s->text(4, 2, 12), std::string(slot(DirList, 981).Name.view()));
    EXPECT_EQ(s->text(23, 2, 12), std::string(slot(DirList, 1000).Name.view()));
    EXPECT_EQ(highlightedrows(*s), std::vector<int>{23});
}

TEST_F(BrowserScreen, GoesAsDeepAsFileOperationsReachAndSaysWhyNoDeeper) {
    // Only 79 characters of a path reach a file operation. C:\ABC and six
    // levels of 8-letter names make a directory of 60 characters; its
    // DIRLEVL7 (69) holds F.TXT (75), the directory FIVE5 (75: its search
    // pattern FIVE5\*.* is 79), LONGNAME.TXT (82) and the directory SIXSIX
    // (76: its pattern would be 80). FIVE5 holds ABC (79), ABCD (80) and the
    // directory DIRECTRY.ABC (88).
    std::string p60 = "C:\\ABC";
    // C:\ABC has 6 characters and each level adds 9 with its backslash: 6 + 6 * 9 = 60.
    for (int level = 1; level <= 6; ++level) {
        p60 += "\\DIRLEVL" + std::to_string(level);
    }
    const std::string p69 = p60 + "\\DIRLEVL7";
    const std::string p75 = p69 + "\\FIVE5";
    const std::string p76 = p69 + "\\SIXSIX";
    ASSERT_EQ(p60.size(), 60u);
    ASSERT_EQ(p69.size(), 69u);
    const auto host = [&](const std::string& dos) {
        std::string relative = dos.substr(3);
        std::replace(relative.begin(), relative.end(), '\\', '/');
        return fs::path(relative);
    };
    c_.file(host(p69) / "F.TXT", "f");
    c_.file(host(p69) / "LONGNAME.TXT", "long");
    c_.file(host(p76) / "X", "x");
    c_.file(host(p75) / "ABC", "abc");
    c_.file(host(p75) / "ABCD", "abcd");
    c_.dir(host(p75) / "DIRECTRY.ABC");

    const std::string goin = "Cannot go in: its paths pass 79 characters!";
    const std::string choose = "Cannot choose: its path passes 79 characters!";
    const std::string above = "Shown from above: paths below pass 79 characters!";
    struct Case {
        const char* what;
        std::string start;  ///< the current directory
        std::string keys;
        std::string result;
        std::string shown;    ///< the path on row 3 in the last pass
        std::string message;  ///< on row 10 in red; empty: none
    };
    // By name, the directory of 69 lists F.TXT, FIVE5, LONGNAME.TXT and SIXSIX, the one of 75 ABC,
    // ABCD and DIRECTRY.ABC; the Downs count from there. A refused ENTER or "+" leaves the browser
    // running, so such cases need an ESC or another ENTER to end. The message stays on row 10
    // while the highlight moves, as the case with two Ups shows.
    const Case cases[] = {
        {"the directory of 69 is entered", p60, "+" + Enter, p69 + "\\F.TXT", p69, ""},
        {"one of 75, whose pattern is 79, is entered", p69, Down + "+" + Enter, p75 + "\\ABC", p75,
         ""},
        {"a path of 82 is not chosen", p69, times(2, Down) + Enter + Esc, "", p69, choose},
        {"nor one of 80", p75, Down + Enter + Esc, "", p75, choose},
        {"the browser stays, and takes another entry", p69,
         times(2, Down) + Enter + Up + Up + Enter, p69 + "\\F.TXT", p69, choose},
        {"one of 76, whose pattern would be 80, is not entered but can be chosen", p69,
         times(3, Down) + "+" + Enter, p76, p69, goin},
        {"nor one whose own path is 88", p75, times(2, Down) + "+" + Esc, "", p75, goin},
        {"\"+\" on a file too long to test does nothing", p69, times(2, Down) + "+" + Esc, "", p69,
         ""},
        {"a start that cannot be listed starts above it", p76, std::string(Enter), p69 + "\\F.TXT",
         p69, above},
        {"a shorter message leaves nothing of a longer one beside it", p76,
         times(3, Down) + "+" + Esc, "", p69, goin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::current_path(c_.path() / host(c.start));
        const Browsed b = browsed(c.keys);
        EXPECT_EQ(b.result, c.result);
        const auto s = screenof(b.lastpass);
        SCOPED_TRACE(s->dump());
        EXPECT_EQ(s->row(3), " " + c.shown);
        if (c.message.empty()) {
            EXPECT_EQ(s->text(10, 30, 50), std::string(50, ' '));
        } else {
            // All fifty columns are compared, because a short message may follow a longer one: the
            // 43 characters of goin over the 49 of above would otherwise leave six behind.
            EXPECT_EQ(s->text(10, 30, 50), c.message + std::string(50 - c.message.size(), ' '));
            EXPECT_EQ(s->fg(10, 30), Red);
        }
    }

    // The panel says why the highlighted entry cannot be chosen, instead of
    // asking about the first 79 characters of its path.
    fs::current_path(c_.path() / host(p69));
    const auto s = screenof(browsed(times(2, Down) + Esc).lastpass);
    SCOPED_TRACE(s->dump());
    EXPECT_EQ(highlightedrows(*s), std::vector<int>{6});
    EXPECT_EQ(s->text(6, 1, 14), " LONGNAME.TXT ");
    // Column 30 is index 29. The rest of the row is compared whole, and a row that ends before
    // column 30 fails too, since substr throws for it. The 82 is 69 + 1 + 12.
    EXPECT_EQ(s->row(12).substr(29), "Its path has 82 characters, more than the 79 that");
    EXPECT_EQ(s->row(13).substr(29), "reach a file operation: it cannot be chosen.");
    // No size or date may follow, as they would belong to some other, shortened path.
    for (int row = 14; row <= 23; ++row) {
        EXPECT_EQ(s->text(row, 30, 50), std::string(50, ' ')) << row;
    }
}

TEST_F(BrowserScreen, ChoiceMenusOfferBrowsingTypingAndCancel) {
    const std::string filemenu =
        "1. Browse for file (DEFAULT)\n2. Direct (manual) input of file\nESC to cancel\n\n"
        "Make your choice: ";
    const std::string dirmenu =
        "1. Browse for directory (DEFAULT)\n2. Direct (manual) input of directory\n"
        "ESC to cancel\n\nMake your choice: ";
    struct Case {
        bool file;  // choosefile, else choosedir
        std::string keys;
        std::string result;
        std::string plain;  // the whole output as text; empty: not checked
    };
    // ENTER, or a key the menu does not list such as "x", browses by default. Typed text comes
    // back as it is, with its blanks and letter case, and an empty line gives an empty result.
    const Case cases[] = {
        {true, std::string(Esc), "", filemenu + "\n\n"},
        {true, "2" + Enter, "",
         filemenu + "2\n\nGive FULL path and name of the file and <<ENTER>>\n"
                    "Source (<<ENTER>> to escape): \n"},
        {true, "2 c:\\My Dir\\ " + Enter, " c:\\My Dir\\ ", ""},
        {true, "1" + Enter, "C:\\DIR\\123", ""},
        {true, Enter + Enter, "C:\\DIR\\123", ""},
        {true, "x" + Down + Enter, "C:\\DIR\\FILE", ""},
        {false, std::string(Esc), "", dirmenu + "\n\n"},
        {false, "2C:\\X" + Enter, "C:\\X",
         dirmenu + "2\n\nGive FULL path and name of the directory (without last \"\\\" )\n"
                   "and <<ENTER>> or just <<ENTER>> to escape): \nC:\\X\n"},
        {false, "2" + Enter, "", ""},
        {false, "1" + times(3, Down) + Enter, "C:\\DIR\\SUBDIR", ""},
    };
    for (const Case& c : cases) {
        const Browsed b = c.file ? run(c.keys, [] { return choosefile(""); })
                                 : run(c.keys, [] { return choosedir(""); });
        EXPECT_EQ(b.result, c.result) << c.keys;
        if (!c.plain.empty()) {
            EXPECT_EQ(plaintext(b.raw), c.plain) << c.keys;
        }
    }
}

TEST_F(BrowserScreen, ChoiceMenuPassesAnExtendedKeysSecondCodeToTheBrowser) {
    // Up is 0 and then 72, an "H" for the browser.
    set_test_drives({{'C', c_.path().string()}, {'H', d_.path().string()}});
    // The menu takes the 0 for its default, and the 72 left over is the browser's first key, which
    // changes to drive H:. ENTER then takes DFILE, its only entry. Without a drive H: the leftover
    // code would have no visible effect.
    EXPECT_EQ(run(Up + Enter, [] { return choosefile(""); }).result, "H:\\DFILE");
}

}  // namespace
