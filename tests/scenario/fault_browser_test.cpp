// The browser of the whole program where the file system works against it: a
// directory that cannot be listed because it is gone, and a directory of
// 5000 entries. The listing may be empty or cut to 1000; the user can always
// move, choose and leave.
#include <cstdio>

#include "cut_steps.h"
#include "paste_support.h"
#include "screen.h"

using namespace pastetest;

namespace {

/// What the console writes to clear the screen; the browser ends with it.
constexpr std::string_view ClearScreen = "\x1b[2J\x1b[H";

/// The screen as the browser left it: the output up to the last clear before
/// `after` (a text the program writes once the browser is gone).
std::unique_ptr<Screen> lastbrowserscreen(Scenario& s, std::string_view after) {
    const std::string raw = s.rawoutput();
    const std::size_t end = raw.rfind(ClearScreen, raw.rfind(after));
    auto screen = std::make_unique<Screen>();
    screen->feed(std::string_view(raw).substr(0, end == std::string::npos ? 0 : end));
    return screen;
}

/// A listing row: a blank, the name padded to 12, two blanks, the size text padded to 9.
std::string entryrow(std::string name, std::string size) {
    name.resize(12, ' ');
    size.resize(std::max<std::size_t>(size.size(), 9), ' ');
    return " " + name + "  " + size;
}

/// Main menu "1", then the browser for the file to cut.
void browsesource(Scenario& s) {
    s.expect("Make your choice: ");
    s.key('1');
    s.expect("Make your choice: ");
    s.key('1');
}

/// The cut is left from the browser: back at the main menu, then Exit.
void leavebrowser(Scenario& s) {
    s.keys(Scenario::Esc);
    s.expect("No filename given, returning to main menu...");
    menuexit(s);
}

TEST(FaultBrowser, StartDirectoryThatIsGoneGivesAnEmptyListingToLeave) {
    // The program works in C:\WORK; drive C: is taken away (its directory
    // removed) while the main menu waits. D: is still there.
    TempDir tmp;
    tmp.dir("C/WORK");
    tmp.file("D/FILE.TXT", "twelve bytes");
    struct Case {
        const char* what;
        std::string keys;  ///< typed in the empty listing
        void (*after)(Scenario& s);
        bool stays;  ///< the listing is still the empty one when the browser is left
    };
    const Case cases[] = {
        {"moving and entering change nothing, ESC leaves",
         std::string(Scenario::Down) + std::string(Scenario::PgDn) + "+" +
             std::string(Scenario::Up) + "c",
         leavebrowser, true},
        {"the drive list and another drive are still reached", "-+",
         [](Scenario& s) {
             s.expect("Browsing 1 files and/or directories in...");
             s.keys("\n");
             s.expect("Chosen file d:\\FILE.TXT\nwith filesize: 12 bytes\n");
             s.expect("Make your choice: ");
             s.key('3');
             s.expect("Give number of pieces and <<ENTER>>: ");
             s.line("");
             s.expect("No number given, returning to main menu...\nPush <<Enter>>");
             s.line("");
             menuexit(s);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(tmp.path() / "C/WORK");
        Scenario s = Scenario::withDrives(tmp.path() / "C/WORK");
        s.drive('C', tmp.path() / "C");
        s.drive('D', tmp.path() / "D");
        s.expect("Make your choice: ");
        fs::remove_all(tmp.path() / "C");
        s.key('1');
        s.expect("Make your choice: ");
        s.key('1');
        s.expect("Browsing 0 files and/or directories in...");
        s.expect(" C: ");
        s.keys(c.keys);
        c.after(s);
        if (c.stays) {
            const auto screen = lastbrowserscreen(s, "No filename given");
            SCOPED_TRACE(screen->dump());
            EXPECT_EQ(screen->row(2), "Browsing 0 files and/or directories in...");
            EXPECT_EQ(screen->row(3), " C:");
            for (int row = 4; row <= 23; ++row) {
                EXPECT_EQ(screen->text(row, 1, 26), std::string(26, ' ')) << row;
            }
        }
    }
}

TEST(FaultBrowser, ListedDirectoryRemovedWhileBrowsingCanStillBeLeft) {
    // The browser lists C:\WORK with its subdirectory SUB; then WORK goes
    // away with everything in it.
    TempDir tmp;
    tmp.file("WORK/SUB/INNER.TXT", "inner");
    tmp.file("TOP.TXT", "top file");
    Scenario s = Scenario::withDrives(tmp.path() / "WORK");
    s.drive('C', tmp.path());
    browsesource(s);
    s.expect("Browsing 1 files and/or directories in...");
    s.expect(" C:\\WORK ");
    fs::remove_all(tmp.path() / "WORK");
    // "+" on the vanished SUB stays; "-" goes up to the drive's root.
    s.keys("+-");
    s.expect("Browsing 1 files and/or directories in...");
    s.expect(" C: ");
    s.keys("\n");
    s.expect("Chosen file C:\\TOP.TXT\nwith filesize: 8 bytes\n");
    s.expect("Make your choice: ");
    s.key('3');
    s.expect("Give number of pieces and <<ENTER>>: ");
    s.line("");
    s.expect("Push <<Enter>>");
    s.line("");
    menuexit(s);
}

/// The alias of "A long name NNNN.txt" for NNNN = k: the names share their
/// alias base, so they take ~1, ~2 ... in their sorted order.
std::string longalias(int k) {
    const std::string tail = "~" + std::to_string(k + 1);
    return std::string("ALONGNAME").substr(0, 8 - tail.size()) + tail + ".TXT";
}

TEST(FaultBrowser, DirectoryOfFiveThousandEntriesListsTheFirstThousand) {
    // 2500 long names ("A long name 0000.txt" ... of 2 + k bytes), whose
    // aliases are listed, sorted, and 2500 short names F0000.DAT ... that come
    // after them in the directory and so are not listed.
    TempDir tmp;
    for (int k = 0; k < 2500; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "BIG/A long name %04d.txt", k);
        tmp.file(name, std::string(static_cast<std::size_t>(2 + k), 'a'));
        std::snprintf(name, sizeof name, "BIG/F%04d.DAT", k);
        tmp.file(name, "ff");
    }
    // The first 1000 in the directory's order, as the browser sorts them: by alias.
    std::vector<std::pair<std::string, int>> listed;
    for (int k = 0; k < 1000; ++k) {
        listed.emplace_back(longalias(k), k);
    }
    std::sort(listed.begin(), listed.end());
    const auto row = [&](int n) {
        return entryrow(listed[n - 1].first, std::to_string(2 + listed[n - 1].second));
    };

    Scenario s = Scenario::withDrives(tmp.path() / "BIG");
    s.drive('C', tmp.path());
    browsesource(s);
    s.expect("Browsing 1000 files and/or directories in...");
    std::string pagedowns;
    for (int i = 0; i < 60; ++i) {
        pagedowns += Scenario::PgDn;
    }
    s.keys(pagedowns);
    s.keys(Scenario::Esc);
    s.expect("No filename given, returning to main menu...");
    {
        const auto screen = lastbrowserscreen(s, "No filename given");
        SCOPED_TRACE(screen->dump());
        EXPECT_EQ(screen->row(2), "Browsing 1000 files and/or directories in...");
        // The last page: entries 981 to 1000.
        for (int r = 4; r <= 23; ++r) {
            EXPECT_EQ(screen->text(r, 1, 24), row(977 + r)) << r;
        }
    }

    // Again, to the last entry, and chosen.
    browsesource(s);
    s.expect("Browsing 1000 files and/or directories in...");
    std::string downs;
    for (int i = 0; i < 25; ++i) {
        downs += Scenario::Down;
    }
    s.keys(pagedowns + downs + "\n");
    s.expect("Chosen file C:\\BIG\\" + listed.back().first +
             "\nwith filesize: " + std::to_string(2 + listed.back().second) + " bytes\n");
    s.expect("Make your choice: ");
    s.key('3');
    cutsteps::piececount(s, "2");
    s.key('n');
    // The destination browser lists the same directory; ESC cancels the cut.
    s.expect("Make your choice: ");
    s.key('1');
    s.expect("Browsing 1000 files and/or directories in...");
    s.keys(Scenario::Esc);
    s.expect("Push <<Enter>>");
    s.line("");
    menuexit(s);
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path() / "BIG"), fs::directory_iterator()),
              5000);
}

}  // namespace
