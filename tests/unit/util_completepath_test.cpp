// A typed path completed to the one full DOS path every later step uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tempdir.h"
#include "testdrives.h"
#include "util/completepath.h"

using namespace tandrel::util;

namespace {

/// C: and A: on temporary directories; the program works in C:\WORK\SUB.
class CompletePath : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = fs::current_path();
        c_.dir("WORK/SUB");
        a_.dir("PIECES");
        set_test_drives({{'C', c_.path().string()}, {'A', a_.path().string()}});
        fs::current_path(c_.path() / "WORK/SUB");
    }
    void TearDown() override {
        fs::current_path(home_);
        set_test_drives({});
    }

    fs::path home_;
    TempDir c_;
    TempDir a_;
};

TEST_F(CompletePath, EveryWayOfTypingGivesTheSameFullPath) {
    const std::string c = c_.path().string();
    const std::string a = a_.path().string();
    struct Case {
        std::string typed;
        std::string full;
    };
    const Case cases[] = {
        {"", ""},
        // host paths: the drive whose root holds them
        {c + "/WORK/F.BIN", "C:\\WORK\\F.BIN"},
        {a + "/PIECES", "A:\\PIECES"},
        {a + "/PIECES/", "A:\\PIECES"},
        {a, "A:\\"},
        // from the current drive's root, either separator
        {"\\WORK\\F.BIN", "C:\\WORK\\F.BIN"},
        {"\\WORK/F.BIN", "C:\\WORK\\F.BIN"},
        {"\\", "C:\\"},
        // a drive's path, '/' or '\', doubled separators and dots taken away
        {"C:/WORK/F.BIN", "C:\\WORK\\F.BIN"},
        {"a:\\PIECES\\\\BIG.pr1", "a:\\PIECES\\BIG.pr1"},
        {"C:\\WORK\\.\\SUB\\..\\F.BIN", "C:\\WORK\\F.BIN"},
        {"C:\\..\\..", "C:\\"},
        // no trailing backslash but after a root; a drive alone is its root
        {"a:\\", "a:\\"},
        {"a:\\PIECES\\", "a:\\PIECES"},
        {"a:", "a:\\"},
        {"A:PIECES", "A:\\PIECES"},
        // relative names: the current directory of the drive
        {"C:F.BIN", "C:\\WORK\\SUB\\F.BIN"},
        {"F.BIN", "C:\\WORK\\SUB\\F.BIN"},
        {"../F.BIN", "C:\\WORK\\F.BIN"},
        {"My Film.mkv", "C:\\WORK\\SUB\\My Film.mkv"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(complete_path(k.typed), k.full) << "typed: " << k.typed;
    }
}

TEST_F(CompletePath, RootPathsGoOnTheCurrentDrive) {
    fs::current_path(a_.path() / "PIECES");
    EXPECT_EQ(complete_path("\\PIECES"), "A:\\PIECES");
    EXPECT_EQ(complete_path("/PIECES"), "/PIECES") << "a host path no drive holds stays";
    EXPECT_EQ(complete_path("BIG.pr1"), "A:\\PIECES\\BIG.pr1");
}

}  // namespace
