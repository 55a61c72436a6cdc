// Filling the browser's listing from a directory and from the drives.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "browser/dirlist.h"
#include "consolefeed.h"
#include "tempdir.h"
#include "testdrives.h"

using namespace tandrel::browser;

namespace fs = std::filesystem;

namespace {

/// Drives C: and D: on fresh temporary directories, A: on one that is missing.
class BrowserListdir : public ::testing::Test {
  protected:
    // The folder for A: is named here but not created, so A: gives no answer until a test makes
    // it.
    void SetUp() override {
        fs::create_directories(base_ / "c");
        fs::create_directories(base_ / "d");
        set_test_drives({{'A', (base_ / "a").string()},
                         {'C', (base_ / "c").string()},
                         {'D', (base_ / "d").string()}});
        con_use_test_io("", &out_);
    }
    // Runs before the members are destroyed, so the console loses the address of out_ while out_
    // still exists.
    void TearDown() override { con_use_test_io("", nullptr); }
    void file(const fs::path& relative, std::size_t size) {
        std::ofstream(base_ / relative) << std::string(size, 'x');
    }
    /// Name and size text of the filled slots, as "NAME|SIZE".
    static std::vector<std::string> listing() {
        std::vector<std::string> rows;
        // Slots are numbered from 1, so the slot numbered DirCount is the last filled one and
        // belongs to the listing.
        for (int n = 1; n <= DirCount; ++n) {
            rows.push_back(std::string(slot(DirList, n).Name.view()) + "|" +
                           std::string(slot(DirList, n).SizeText.view()));
        }
        return rows;
    }

    // base_ is initialised from tmp_, and members are set up in the order they are declared, so
    // tmp_ has to stay first.
    TempDir tmp_;
    const fs::path& base_ = tmp_.path();
    std::string out_;
};

TEST_F(BrowserListdir, ListsADirectorySortedWithPaddedColumns) {
    fs::create_directories(base_ / "c/DIR/SUBDIR");
    file("c/DIR/FILE.TXT", 8);
    file("c/DIR/FILE", 4);
    file("c/DIR/123", 3);
    std::ofstream(base_ / "c/DIR/BIG").close();
    // Resizing gives a ten-digit size without writing the bytes. Shorter sizes are padded to 9
    // characters, and this one runs to 10 uncut.
    fs::resize_file(base_ / "c/DIR/BIG", 1234567890);
    // Both start away from 1, so the checks at the end show that listdir sets them back.
    DirTop = 7;
    DirCursor = 5;
    listdir("C:\\DIR");
    EXPECT_EQ(listing(), (std::vector<std::string>{
                             "123         |3        ",
                             "BIG         |1234567890",
                             "FILE        |4        ",
                             "FILE.TXT    |8        ",
                             "SUBDIR      |<DIR>    ",
                         }));
    EXPECT_EQ(DirTop, 1);
    EXPECT_EQ(DirCursor, 1);
}

TEST_F(BrowserListdir, EmptiesEverySlotForAnEmptyOrMissingDirectory) {
    fs::create_directories(base_ / "c/EMPTY");
    for (const char* path : {"C:\\EMPTY", "C:\\MISSING", "Q:"}) {
        file("c/ONE", 1);
        // Listing the root first fills two slots, the file ONE and the directory EMPTY, so entries
        // left over from it would show up in the second call.
        listdir("C:");
        ASSERT_EQ(DirCount, 2) << path;
        listdir(path);
        EXPECT_EQ(DirCount, 0) << path;
        // Goes through the whole table and not just up to DirCount, because a count of 0 alone
        // would not show that old slots were cleared.
        for (const DirEntry& entry : DirList) {
            ASSERT_TRUE(entry.Name.empty() && entry.SizeText.empty()) << path;
        }
    }
}

TEST_F(BrowserListdir, ListsTheDrivesThatAnswer) {
    listdir(MyComputer);
    EXPECT_EQ(listing(), (std::vector<std::string>{"c:|<DIR>", "d:|<DIR>"}));
    // Once its folder exists, A: turns up in the next call, so the answers of the drives are not
    // kept from the first one.
    fs::create_directories(base_ / "a");
    listdir(MyComputer);
    EXPECT_EQ(listing(), (std::vector<std::string>{"a:|<DIR>", "c:|<DIR>", "d:|<DIR>"}));
}

TEST_F(BrowserListdir, StopsAtTheThousandthEntry) {
    fs::create_directories(base_ / "c/BIG");
    for (int n = 0; n < 1200; ++n) {
        std::ofstream(base_ / "c/BIG" / ("F" + std::to_string(n))).close();
    }
    listdir("C:\\BIG");
    ASSERT_EQ(DirCount, 1000);
    // Strictly ascending, so a name listed twice fails as well. Which 1000 of the 1200 files are
    // kept is left open.
    for (int n = 1; n < DirCount; ++n) {
        ASSERT_LT(slot(DirList, n).Name.view(), slot(DirList, n + 1).Name.view()) << n;
    }
}

}  // namespace
