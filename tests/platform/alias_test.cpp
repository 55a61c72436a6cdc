// 8.3 validity and the aliases a directory's entries get.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dos/alias.h"

using namespace tandrel::platform;

namespace {

// The limits show in pairs: eight characters before the dot pass and nine fail, three after it
// pass and four fail. Lower case counts as valid, while a second dot, an empty base or extension,
// a space, '+' and bytes beyond ASCII do not.
TEST(IsDosName, TellsValid83Names) {
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"A", true},         {"ABCDEFGH.TXT", true}, {"readme.txt", true}, {"a~1.t", true},
        {"{x}$!.@#%", true}, {"ABCDEFGHI", false},   {"A.TEXT", false},    {"A.B.C", false},
        {".X", false},       {"A.", false},          {"A B", false},       {"A+B", false},
        {"", false},         {"caf\xc3\xa9", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_dos_name(c.name), c.valid) << c.name;
    }
}

// A name that is already valid keeps its own spelling. Otherwise the last dot marks the extension,
// spaces and other dots go, and each unusable byte becomes '_': "a+b[1].txt" gives "A_B_1_" plus
// "~1", and the two bytes of é give two underscores.
TEST(DosNames, GivesAliasesInSortedOrder) {
    const struct {
        std::vector<std::string> host_names;  // sorted
        std::vector<std::string> expected;
    } cases[] = {
        {{"My Holiday Video.mp4"}, {"MYHOLI~1.MP4"}},
        {{".gitignore"}, {"GITIGN~1"}},
        {{"archive.tar.gz"}, {"ARCHIV~1.GZ"}},
        {{"README", "readme.txt"}, {"README", "readme.txt"}},
        {{"a b.txt"}, {"AB~1.TXT"}},
        {{"name.jpeg"}, {"NAME~1.JPE"}},
        {{"a+b[1].txt"}, {"A_B_1_~1.TXT"}},
        {{"caf\xc3\xa9.txt"}, {"CAF__~1.TXT"}},
        {{"file."}, {"FILE~1"}},
        {{"..."}, {"_~1"}},
        {{"longfilename1.txt", "longfilename2.txt"}, {"LONGFI~1.TXT", "LONGFI~2.TXT"}},
        // a host name that already is an alias, in another case, is skipped
        {{"longfi~1.txt", "longfilename.txt"}, {"longfi~1.txt", "LONGFI~2.TXT"}},
        {{"LONGFI~2.TXT", "longfilename.txt", "longfilenames.txt"},
         {"LONGFI~2.TXT", "LONGFI~1.TXT", "LONGFI~3.TXT"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dos_names(c.host_names), c.expected) << c.host_names.front();
    }
}

// Number and base share eight characters, so the step from ~9 to ~10 costs the base its sixth
// letter: "HOLIDA~9", then "HOLID~10".
TEST(DosNames, TenthAliasShortensTheBase) {
    std::vector<std::string> names;
    for (int i = 10; i < 21; ++i) {
        names.push_back("holiday photo " + std::to_string(i) + ".jpeg");
    }
    const auto aliases = dos_names(names);
    EXPECT_EQ(aliases[0], "HOLIDA~1.JPE");
    EXPECT_EQ(aliases[8], "HOLIDA~9.JPE");
    EXPECT_EQ(aliases[9], "HOLID~10.JPE");
    EXPECT_EQ(aliases[10], "HOLID~11.JPE");
}

TEST(DosNames, ManySimilarNamesStayDistinctAndShort) {
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i) {
        // Starting at 100000 keeps every number six digits long, so the names are created in
        // sorted order and the last one gets number 3000, which leaves three letters for the base.
        names.push_back("IMG_2023_" + std::to_string(100000 + i) + ".jpeg");
    }
    const auto aliases = dos_names(names);
    EXPECT_EQ(aliases[2999], "IMG~3000.JPE");
    // Sorting a copy puts equal aliases side by side, where adjacent_find sees them.
    std::vector<std::string> sorted = aliases;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

}  // namespace
