/*
 * Checks the path and number text helpers by feeding them strings and comparing the strings that
 * come back. No drive table, directory or console is set up, so the results depend on the
 * characters alone and the paths need not exist. Most tests walk a table of inputs with expected
 * results, and SCOPED_TRACE or the streamed text names the failing row.
 */
#include <gtest/gtest.h>

#include <string>

#include "util/pathtext.h"

using namespace tandrel::util;

namespace {

// The pieces keep their separators: dir ends in its backslash and ext starts with its dot.
struct SplitCase {
    const char* path;
    const char* dir;
    const char* name;
    const char* ext;
};

TEST(SplitPath, CutsDirectoryNameAndExtension) {
    const SplitCase cases[] = {
        {"C:\\DIR\\FILE.TXT", "C:\\DIR\\", "FILE", ".TXT"},
        {"C:\\FILE.TXT", "C:\\", "FILE", ".TXT"},
        {"C:\\DIR\\FILE", "C:\\DIR\\", "FILE", ""},
        {"C:\\DIR\\FILE.", "C:\\DIR\\", "FILE", "."},
        {"C:\\DIR\\ARC.TAR.GZ", "C:\\DIR\\", "ARC.TAR", ".GZ"},
        {"C:\\MY.DIR\\FILE", "C:\\MY.DIR\\", "FILE", ""},
        {"C:\\DIR\\", "C:\\DIR\\", "", ""},
        {"FILE.TXT", "", "", ".TXT"},
        {"C:FILE.TXT", "", "", ".TXT"},
        {"FILE", "", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The "old" text shows that splitpath overwrites all three outputs, even where a piece is
        // empty.
        std::string dir = "old", name = "old", ext = "old";
        splitpath(c.path, dir, name, ext);
        EXPECT_EQ(dir, c.dir);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(ext, c.ext);
        // Without a backslash the name is not reported: "FILE.TXT" gives only ".TXT", so the
        // pieces rebuild the path only when dir is filled.
        if (!dir.empty()) {
            EXPECT_EQ(dir + name + ext, c.path);
        }
    }
}

// A path without a backslash comes back unchanged, so a loop climbing upwards cannot wait for an
// empty result.
TEST(ParentPath, DropsTheLastComponent) {
    const struct {
        const char* path;
        const char* parent;
    } cases[] = {
        {"C:\\DIR\\SUB", "C:\\DIR"},
        {"C:\\DIR", "C:"},
        {"C:\\", "C:"},
        {"C:", "C:"},
        {"\\", ""},
        {"", ""},
        {"FILE", "FILE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(parentpath(c.path), c.parent);
    }
}

TEST(ParentPath, RepeatedStepsStopAtTheDrive) {
    std::string path = "C:\\A\\B\\C";
    // Three steps reach "C:"; the other two must leave it there.
    for (int i = 0; i < 5; ++i) {
        path = parentpath(path);
    }
    EXPECT_EQ(path, "C:");
}

TEST(ReverseStr, ReversesTheCharacters) {
    EXPECT_EQ(reversestr("C:\\DIR\\F.T"), "T.F\\RID\\:C");
    EXPECT_EQ(reversestr("x"), "x");
    EXPECT_EQ(reversestr(""), "");
}

TEST(JoinDir, PutsOneBackslashBetweenDirectoryAndName) {
    const struct {
        const char* dir;
        const char* name;
        const char* path;
    } cases[] = {
        {"C:\\DIR", "FILE.TXT", "C:\\DIR\\FILE.TXT"},
        // A drive's root already ends in its backslash.
        {"D:\\", "MOVIE.MPG", "D:\\MOVIE.MPG"},
        {"C:\\DIR\\", "FILE.TXT", "C:\\DIR\\FILE.TXT"},
        {"", "FILE.TXT", "\\FILE.TXT"},
        // An empty name gives the directory with its backslash.
        {"A:\\PIECES", "", "A:\\PIECES\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(join_dir(c.dir, c.name), c.path) << c.dir << " + " << c.name;
    }
}

TEST(NumStr, WritesDecimalDigits) {
    const struct {
        std::int64_t number;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {12, "12"},
        {99, "99"},
        {-1, "-1"},
        {-5, "-5"},
        {2147483647, "2147483647"},
        {-2147483647 - 1, "-2147483648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numstr(c.number), c.text);
    }
}

}  // namespace
