// The browser's panel below the key help, read off the emulated terminal:
// the real name, size and date of the highlighted entry, a drive's mount
// point, free space and size, and the note about a directory of more than
// 1000 entries. The list, the key help and the path stay where they were.
#include <sys/time.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "browser/browse.h"
#include "consolefeed.h"
#include "keys.h"
#include "screen.h"
#include "tempdir.h"
#include "testdrives.h"

using namespace tandrel::browser;

namespace {

constexpr std::string_view Down = "\x1b[B";
constexpr std::string_view Esc = "\x1b";

/// The screen of the browser's last pass for `keys` (ESC ends it).
std::unique_ptr<Screen> lastpass(std::string keys) {
    std::string raw;
    con_use_test_io(std::move(keys) + std::string(Esc), &raw);
    browse("");
    con_use_test_io("", nullptr);
    // The browser leaves by restoring the colours and clearing the screen.
    raw.erase(raw.rfind("\x1b[2J"));
    auto screen = std::make_unique<Screen>();
    screen->feed(raw);
    return screen;
}

/// The panel's rows: 12 to 23 from column 30.
std::string panel(const Screen& s) {
    std::string text;
    for (int row = 12; row <= 23; ++row) {
        std::string line = s.text(row, 30, 51);
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    return text;
}

/// The date of a moment as the panel writes it, in local time.
std::string localdate(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

void setmtime(const fs::path& file, std::time_t when) {
    const timeval times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimes(file.c_str(), times), 0);
}

class BrowserPanel : public ::testing::Test {
  protected:
    void SetUp() override { home_ = fs::current_path(); }
    void TearDown() override { fs::current_path(home_); }
    /// C: on `c_` (with `capacity`), D: on `d_`; the browser starts in C:\`dir`.
    void start(const std::string& dir, std::int64_t capacity = -1) {
        set_test_drives({{'C', c_.path().string(), capacity}, {'D', d_.path().string(), 5000}});
        fs::current_path(c_.path() / dir);
    }
    fs::path home_;
    TempDir c_;
    TempDir d_;
};

TEST_F(BrowserPanel, LongHostNameIsWrappedAndShortenedWithAnEllipsis) {
    const std::string name =
        "My Holiday Video from the summer at the seaside with the whole family, the neighbours, "
        "their dog, the cat, a great many friends and everyone else we met on the way there and "
        "back again.mp4";
    const fs::path file = c_.file("DIR/" + name, "0123456789");
    setmtime(file, 1721000000);
    start("DIR");
    const auto s = lastpass("");
    EXPECT_EQ(panel(*s),
              "Real name:\n"
              "My Holiday Video from the summer at the seaside\n"
              "with the whole family, the neighbours, their dog,\n"
              "the cat, a great many friends and everyone else\n"
              "we met on the way there and back again.mp4\n"
              "\n"
              "Size: 10 bytes\n"
              "Date: " +
                  localdate(1721000000) + "\n\n\n\n\n")
        << s->dump();
    c_.file("DIR/" + name + " and then a few more words that go past four rows", "x");
    const auto longer = lastpass(std::string(Down));
    const std::string p = panel(*longer);
    EXPECT_NE(p.find("...\n\nSize: 1 bytes\n"), std::string::npos) << longer->dump();
    // The list and the key help stay where they were.
    EXPECT_EQ(longer->text(4, 1, 14), " MYHOLI~1.MP4 ");
    EXPECT_EQ(longer->text(4, 30, 11), "Use keys...");
}

TEST_F(BrowserPanel, FileShowsItsSizeAndDateAndADirectoryItsRealName) {
    const fs::path file = c_.file("DIR/FILE.TXT", "eight b.");
    setmtime(file, 1700000000);
    c_.dir("DIR/Holiday pictures");
    setmtime(c_.path() / "DIR/Holiday pictures", 1600000000);
    start("DIR");
    const auto s = lastpass("");
    EXPECT_EQ(s->text(4, 1, 14), " FILE.TXT     ");
    EXPECT_EQ(panel(*s),
              "Size: 8 bytes\nDate: " + localdate(1700000000) + "\n" + std::string(10, '\n'))
        << s->dump();
    const auto dir = lastpass(std::string(Down));
    EXPECT_EQ(dir->text(5, 1, 14), " HOLIDA~1     ");
    EXPECT_EQ(panel(*dir), "Real name:\nHoliday pictures\n\nDate: " + localdate(1600000000) + "\n" +
                               std::string(8, '\n'))
        << dir->dump();
}

TEST_F(BrowserPanel, DriveListTellsWhichMediumIsWhich) {
    c_.dir("DIR");
    d_.file("DATA.BIN", std::string(1200, 'd'));
    start("DIR", 100000);
    // "-" twice: from C:\DIR to C: to the drive list.
    const auto c = lastpass("--");
    EXPECT_EQ(c->row(3), " My Computer");
    EXPECT_EQ(panel(*c), "Mount point:\n" + c_.path().string() +
                             "\n\nFree: 100000 bytes\nSize: 100000 bytes\n" + std::string(7, '\n'))
        << c->dump();
    const auto d = lastpass("--" + std::string(Down));
    EXPECT_EQ(panel(*d), "Mount point:\n" + d_.path().string() +
                             "\n\nFree: 3800 bytes\nSize: 5000 bytes\n" + std::string(7, '\n'))
        << d->dump();
}

TEST_F(BrowserPanel, DirectoryOfMoreThanAThousandEntriesSaysSo) {
    for (int n = 0; n < 1001; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "F%04d", n);
        c_.file(std::string("MORE/") + name, "");
        if (n < 1000) {
            c_.file(std::string("FULL/") + name, "");
        }
    }
    start("MORE");
    const auto more = lastpass("");
    EXPECT_EQ(more->row(2), "Browsing 1000 files and/or directories in...");
    EXPECT_EQ(more->text(23, 30, 50), "Only the first 1000 entries are listed.           ")
        << more->dump();
    fs::current_path(c_.path() / "FULL");
    const auto full = lastpass("");
    EXPECT_EQ(full->row(2), "Browsing 1000 files and/or directories in...");
    EXPECT_EQ(full->text(23, 30, 50), std::string(50, ' ')) << full->dump();
}

}  // namespace
