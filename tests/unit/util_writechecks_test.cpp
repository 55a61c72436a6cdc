// The free-space check of the cuts into a directory, in-process on a drive
// table of temporary directories with capacities.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tempdir.h"
#include "testconsole.h"
#include "testdrives.h"
#include "util/writechecks.h"

using namespace tandrel::util;

namespace {

namespace fs = std::filesystem;

/// C: holds 5000 bytes of which a 1000-byte file takes some; D: holds 300.
/// The working directory lies on D: unless a test moves it.
class CheckFreeSpace : public ::testing::Test {
  protected:
    void SetUp() override {
        c.file("SRC.DAT", std::string(1000, 'x'));
        set_test_drives({{'C', c.path().string(), 5000}, {'D', d.path().string(), 300}});
        ASSERT_EQ(chdir(d.path().c_str()), 0);
    }
    void TearDown() override { ASSERT_EQ(chdir("/"), 0); }
    TempDir c;
    TempDir d;
};

TEST_F(CheckFreeSpace, EnoughRoomPassesWithOk) {
    struct Case {
        const char* destination;
        std::int64_t needed;
        const char* shown;
    };
    const Case cases[] = {
        {"C:\\OUT", 4000, "Checking free size... 4000 ok\n"},
        {"c:\\OUT", 4000, "Checking free size... 4000 ok\n"},
        {"D:", 1, "Checking free size... 300 ok\n"},
        // An empty destination measures the current drive.
        {"", 300, "Checking free size... 300 ok\n"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.destination);
        TestConsole console("");
        EXPECT_TRUE(check_free_space(t.destination, t.needed));
        EXPECT_EQ(console.text(), t.shown);
    }
}

TEST_F(CheckFreeSpace, TooLittleRoomIsRefusedAfterItsMessageAndENTER) {
    struct Case {
        const char* destination;
        std::int64_t needed;
        const char* shown;
    };
    const Case cases[] = {
        {"C:\\OUT", 4001, "4000"},
        {"", 301, "300"},
        {"\\OUT", 1, "-1"},
        {"Q:\\OUT", 1, "-1"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.destination);
        TestConsole console("\n");
        EXPECT_FALSE(check_free_space(t.destination, t.needed));
        EXPECT_EQ(console.text(),
                  std::string("Checking free size... ") + t.shown +
                      " ERROR!\nNot enough diskspace available to continue operation!\nYou need " +
                      std::to_string(t.needed) +
                      " bytes free on specified drive.\nPush <<ENTER>> to exit program and make "
                      "space free!\n\n");
    }
}

}  // namespace
