/*
 * Checks real_path on a plain directory tree with a symbolic link and on an exFAT mount, where any
 * spelling of a name must give the one it was created with. The second test is skipped where exFAT
 * cannot be mounted.
 */
#include <gtest/gtest.h>

#include "exfatmount.h"
#include "platform/files/files.h"
#include "readbytes.h"
#include "tempdir.h"

namespace {

using tandrel::platform::real_path;

std::string real(const fs::path& path, int expected_error = 0) {
    std::string resolved;
    EXPECT_EQ(real_path(path.string(), resolved), expected_error) << path;
    return resolved;
}

TEST(RealPath, IsAbsoluteWithLinksResolvedAndKeepsLetterCaseWhereItCounts) {
    TempDir tmp;
    fs::create_directories(tmp / "dir");
    writebytes(tmp / "dir" / "Film.pr1", "x");
    fs::create_symlink("dir", tmp / "link");
    const std::string expected = fs::canonical(tmp / "dir" / "Film.pr1").string();
    EXPECT_EQ(real(tmp / "dir" / "Film.pr1"), expected);
    // The link leads to dir, whose ".." is the temporary directory again.
    EXPECT_EQ(real(tmp / "link" / ".." / "dir" / "Film.pr1"), expected);
    EXPECT_EQ(real(tmp / "link" / "Film.pr1"), expected);
    // Where letter case counts, another spelling leads nowhere.
    real(tmp / "dir" / "FILM.PR1", ENOENT);
    real(tmp / "none", ENOENT);
    EXPECT_EQ(real("/"), "/");
}

TEST(RealPath, GivesTheListedSpellingWhereLetterCaseIsIgnored) {
    TempDir tmp;
    const ExfatMount exfat(tmp);
    if (!exfat.mounted()) {
        GTEST_SKIP() << exfat.why_not();
    }
    fs::create_directories(exfat.path() / "Sub");
    writebytes(exfat.path() / "Sub" / "x.pr2", "x");
    // Only the mount directory goes through canonical; the rest is spelt as created.
    const std::string expected = fs::canonical(exfat.path()).string() + "/Sub/x.pr2";
    for (const char* spelled : {"Sub/x.pr2", "SUB/X.PR2", "sub/X.pr2"}) {
        EXPECT_EQ(real(exfat.path() / spelled), expected) << spelled;
    }
}

}  // namespace
