/*
 * Runs the file probes and the deletion helpers on DOS names whose drives are temporary
 * directories. Each test first enters its directories in the drive table, then calls a helper with
 * a DOS name and checks the effect through the host path of the same file. A TestConsole made
 * before the call supplies the keys and collects the text and bells, so silence can be checked as
 * well as messages. A Fault passed along shows whether the helper reported a failure apart from
 * its result.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "readbytes.h"
#include "tempdir.h"
#include "testconsole.h"
#include "testdrives.h"
#include "util/deletion.h"
#include "util/probes.h"

using namespace tandrel::util;
using tandrel::platform::Fault;

namespace {

namespace fs = std::filesystem;

// The remove option takes away just the write bits; without it the call would replace the whole
// mode and the file would lose its read permission too.
void makereadonly(const fs::path& file) {
    fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

/// Drive C: is a temporary directory holding one file of each kind.
class Probes : public ::testing::Test {
  protected:
    // The lengths written here are the sizes expected in the probe table: 3, 5, 9 and 0 bytes. AB
    // has a two-character name for the isdir test.
    void SetUp() override {
        writebytes(c.path() / "FILE.TXT", "abc");
        writebytes(c.path() / ".hidden", "12345");
        writebytes(c.path() / "RO.TXT", "read only");
        makereadonly(c.path() / "RO.TXT");
        writebytes(c.path() / "EMPTY.TXT", "");
        fs::create_directory(c.path() / "SUB");
        fs::create_directory(c.path() / "AB");
        set_test_drives({{'C', c.path().string()}});
    }
    TempDir c;  // drive C:
};

// A directory counts as not existing for fileexists, and its size is -1 like that of a missing
// file. An empty file has size 0, so only a negative size means there is no file.
struct ProbeCase {
    const char* name;
    bool isdir;
    bool exists;
    bool opens;
    bool read_only;
    std::int64_t size;
};

TEST_F(Probes, AnswerForEachKindOfName) {
    const ProbeCase cases[] = {
        {"C:\\FILE.TXT", false, true, true, false, 3},
        {"C:\\file.txt", false, true, true, false, 3},
        {"C:\\.hidden", false, true, true, false, 5},
        {"C:\\RO.TXT", false, true, false, true, 9},
        {"C:\\EMPTY.TXT", false, true, true, false, 0},
        {"C:\\NONE.TXT", false, false, false, false, -1},
        {"C:\\NODIR\\FILE.TXT", false, false, false, false, -1},
        {"C:\\SUB", true, false, false, false, -1},
        {"C:\\", true, false, false, false, -1},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        TestConsole console("");
        EXPECT_EQ(isdir(t.name), t.isdir);
        EXPECT_EQ(fileexists(t.name), t.exists);
        EXPECT_EQ(canopen(t.name), t.opens);
        EXPECT_EQ(fnamesize(t.name), t.size);
        // dfreadonly prints a message when its query fails, so missing names are left to a test of
        // their own.
        if (t.exists || t.isdir) {
            EXPECT_EQ(dfreadonly(t.name), t.read_only);
            EXPECT_EQ(console.text(), "");
        }
    }
}

TEST_F(Probes, CanopenOfAnEmptyNameIsFalse) {
    ASSERT_EQ(chdir(c.path().c_str()), 0);
    EXPECT_FALSE(canopen(""));
    // The working directory belongs to the whole process, so it is moved out of the temporary
    // directory before the test ends.
    ASSERT_EQ(chdir("/"), 0);
}

// A bare drive and a two-letter directory name have the same length, so both forms must work: AB
// exists in the working directory, XY does not, and Q: is not in the drive table.
TEST_F(Probes, IsdirOfTwoCharactersTestsWithABackslash) {
    ASSERT_EQ(chdir(c.path().c_str()), 0);
    EXPECT_TRUE(isdir("C:"));
    EXPECT_TRUE(isdir("AB"));
    EXPECT_FALSE(isdir("XY"));
    EXPECT_FALSE(isdir("Q:"));
    ASSERT_EQ(chdir("/"), 0);
}

TEST_F(Probes, DfreadonlyReportsAFailedQuery) {
    TestConsole console("");
    EXPECT_FALSE(dfreadonly("C:\\NONE.TXT"));
    EXPECT_EQ(console.text(), "dfreadonly, Dos error code = 2\n");
}

// The 75 characters plus TAIL make exactly 79, so "ignored" is cut off. The first two calls must
// give -1 although the 75-character file exists, which shows that the cut comes no earlier. Once
// the 79-character file is there, its 4 bytes are found.
TEST_F(Probes, FnamesizeCutsTheNameTo79Characters) {
    const std::string name = "C:\\" + std::string(72, 'N');  // 75 characters
    writebytes(c.path() / std::string(72, 'N'), "12");
    EXPECT_EQ(fnamesize(name + "\\MORE"), -1);
    EXPECT_EQ(fnamesize(name + "TAIL" + "ignored"), -1);
    writebytes(c.path() / (std::string(72, 'N') + "TAIL"), "1234");
    EXPECT_EQ(fnamesize(name + "TAIL" + "ignored"), 4);
}

TEST_F(Probes, DeletefileDeletesAnOrdinaryFile) {
    TestConsole console("");
    Fault failure;
    EXPECT_TRUE(deletefile("C:\\FILE.TXT", failure));
    EXPECT_FALSE(failure);
    EXPECT_FALSE(fs::exists(c.path() / "FILE.TXT"));
    EXPECT_EQ(console.text(), "");
}

// A refusal shows in the false result and the console message; the Fault stays clear, so checking
// the Fault alone would miss it.
TEST_F(Probes, DeletefileKeepsAReadOnlyFile) {
    TestConsole console("");
    Fault failure;
    EXPECT_FALSE(deletefile("C:\\RO.TXT", failure));
    EXPECT_FALSE(failure);
    EXPECT_EQ(readbytes(c.path() / "RO.TXT"), "read only");
    EXPECT_EQ(console.text(), "Cannot find C:\\RO.TXT or it is readonly... delete failed!\n");
}

// A true answer does not mean that the file is gone: a read-only file gives true without a
// question and stays on the disk. Of the keys tried, J and y delete, while n, ESC and ENTER keep
// the file and give false.
TEST_F(Probes, AskdeleteAsksAboutAnExistingFile) {
    const struct {
        const char* what;
        const char* name;
        const char* keys;
        bool answer;
        bool kept;
        std::string screen;
    } cases[] = {
        {"missing file: nothing asked", "C:\\NONE.TXT", "", true, false, ""},
        {"read-only file: nothing asked", "C:\\RO.TXT", "", true, true, ""},
        {"J deletes", "C:\\FILE.TXT", "J", true, false,
         "C:\\FILE.TXT exists already! Delete now?: J\n"},
        {"y deletes", "C:\\FILE.TXT", "y", true, false,
         "C:\\FILE.TXT exists already! Delete now?: y\n"},
        {"n keeps", "C:\\FILE.TXT", "n", false, true,
         "C:\\FILE.TXT exists already! Delete now?: n\n"},
        {"ESC keeps", "C:\\FILE.TXT", "\x1b", false, true,
         "C:\\FILE.TXT exists already! Delete now?: \n"},
        {"ENTER keeps", "C:\\FILE.TXT", "\n", false, true,
         "C:\\FILE.TXT exists already! Delete now?: \n"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        // The J and y rows delete this file, so each round writes it anew.
        writebytes(c.path() / "FILE.TXT", "abc");
        // Comparing with a std::string compares the characters, not the pointers. The missing name
        // also lands on FILE.TXT here, which is why the check of the host file below skips that
        // row.
        const fs::path host =
            t.name == std::string("C:\\RO.TXT") ? c.path() / "RO.TXT" : c.path() / "FILE.TXT";
        TestConsole console(t.keys);
        // Starting from the opposite value proves that askdelete sets the answer itself.
        bool answer = !t.answer;
        Fault failure;
        askdelete(t.name, answer, failure);
        EXPECT_FALSE(failure);
        EXPECT_EQ(answer, t.answer);
        EXPECT_EQ(console.text(), t.screen);
        EXPECT_EQ(console.bells(), t.screen.empty() ? 0 : 1);
        if (t.name != std::string("C:\\NONE.TXT")) {
            EXPECT_EQ(fs::exists(host), t.kept);
        }
    }
}

/// Drive A: is a second temporary directory, writable or write-protected.
class WriteProtectProbe : public ::testing::Test {
  protected:
    // The fixture has no SetUp, so each test calls this before WriteProtect; the last field makes
    // A: write-protected.
    void usedrive(bool readonly) {
        set_test_drives({{'C', c.path().string()}, {'A', a.path().string(), -1, readonly}});
    }
    // Host path of the file that WriteProtect tries to create on A:; tests put other things there
    // beforehand.
    fs::path probe() const { return a.path() / "deleteme.tmp"; }
    TempDir c;
    TempDir a;
};

TEST_F(WriteProtectProbe, ProtectedMediumIsTrue) {
    usedrive(true);
    TestConsole console("");
    Fault failure;
    EXPECT_EQ(WriteProtect('A', failure), Protection::Protected);
    EXPECT_FALSE(fs::exists(probe()));
    EXPECT_EQ(console.text(), "");
}

// An older writable probe file is no obstacle: it is gone afterwards, and the drive letter works
// in either case.
TEST_F(WriteProtectProbe, WritableMediumIsFalseAndLeavesNoProbe) {
    usedrive(false);
    for (char letter : {'A', 'a'}) {
        SCOPED_TRACE(letter);
        writebytes(probe(), "an older probe");
        TestConsole console("");
        Fault failure;
        EXPECT_EQ(WriteProtect(letter, failure), Protection::Writable);
        EXPECT_FALSE(failure);
        EXPECT_FALSE(fs::exists(probe()));
        EXPECT_EQ(console.text(), "");
    }
}

// B: is not in the drive table, yet the result equals that of a protected disk, so the result
// alone cannot tell the two apart.
TEST_F(WriteProtectProbe, MissingDriveIsTrue) {
    usedrive(false);
    Fault failure;
    EXPECT_EQ(WriteProtect('B', failure), Protection::Protected);
}

// The drive itself is writable here; a leftover probe that cannot be written is enough for
// Protected, and its content must survive.
TEST_F(WriteProtectProbe, ReadOnlyProbeFileIsTrue) {
    usedrive(false);
    writebytes(probe(), "keep");
    makereadonly(probe());
    Fault failure;
    EXPECT_EQ(WriteProtect('A', failure), Protection::Protected);
    EXPECT_EQ(readbytes(probe()), "keep");
}

// The link points to a writable file on C:, so a probe written or deleted through it would change
// that file. Both the link and its target must remain as they were.
TEST_F(WriteProtectProbe, PlantedLinkIsNotFollowed) {
    usedrive(false);
    const fs::path target = c.path() / "precious.dat";
    writebytes(target, "do not touch");
    fs::create_symlink(target, probe());
    Fault failure;
    EXPECT_EQ(WriteProtect('A', failure), Protection::Protected);
    EXPECT_TRUE(fs::is_symlink(probe()));
    EXPECT_EQ(readbytes(target), "do not touch");
}

TEST_F(WriteProtectProbe, SomethingElseThanALetterIsTheFatalMessage) {
    usedrive(false);
    for (char notaletter : {'1', ' ', ':'}) {
        SCOPED_TRACE(notaletter);
        // The fatal message waits for ENTER, so the console needs this one key.
        TestConsole console("\n");
        Fault failure;
        EXPECT_EQ(WriteProtect(notaletter, failure), Protection::NoLetter);
        EXPECT_EQ(console.text(),
                  "Fatal error in WriteProtect; no drive LETTER given\nHit <<ENTER>> to exit...\n");
        EXPECT_EQ(console.bells(), 1);
    }
}

}  // namespace
