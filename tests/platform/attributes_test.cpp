// Attribute bits of host files, the same for root as for every user.
#include <sys/stat.h>

#include "disktest.h"
#include "platform/dos/attributes.h"
#include "platform/dos/dos.h"
#include "platform/dos/doserror.h"
#include "platform/program/program.h"

using namespace tandrel::platform;

namespace {

class AttributeTest : public DiskTest {};

// A link reports what it leads to: "dirlink" counts as a directory, while "dangling", which leads
// nowhere, gets the system bit just as the pipe does. The archive bit belongs to regular files
// only, and a missing write permission adds read-only to files and directories alike.
TEST_F(AttributeTest, BitsFollowTheHostFile) {
    file("plain.txt");
    chmod(file("locked.txt").c_str(), 0444);
    file(".hidden");
    dir("folder");
    chmod(dir("lockeddir").c_str(), 0555);
    ASSERT_EQ(mkfifo(host("pipe").c_str(), 0644), 0);
    ASSERT_EQ(symlink(host("folder").c_str(), host("dirlink").c_str()), 0);
    ASSERT_EQ(symlink(host("gone").c_str(), host("dangling").c_str()), 0);
    const struct {
        const char* dos;
        int attr;
    } cases[] = {
        {"A:\\plain.txt", AttrArchive},
        {"A:\\locked.txt", AttrArchive | AttrReadOnly},
        {"A:\\.hidden", AttrArchive | AttrHidden},
        {"A:\\folder", AttrDirectory},
        {"A:\\lockeddir", AttrDirectory | AttrReadOnly},
        {"A:\\pipe", AttrSystem},
        {"A:\\dirlink", AttrDirectory},
        {"A:\\dangling", AttrSystem},
        {"A:\\", AttrDirectory},
        {"A:", AttrDirectory},
    };
    for (const auto& c : cases) {
        // Starting from 0xFF exposes a call that succeeds without storing the attribute.
        std::uint8_t attr = 0xFF;
        EXPECT_EQ(dos_getfattr(c.dos, attr), 0) << c.dos;
        EXPECT_EQ(attr, c.attr) << c.dos;
    }
}

// A missing last component is "file not found"; a missing directory, a file used as a directory or
// an unknown drive is "path not found". In each case the 0xFF must be overwritten with 0.
TEST_F(AttributeTest, FailedQueriesGiveTheirErrorAndZero) {
    file("there.txt");
    const struct {
        const char* dos;
        int error;
    } cases[] = {
        {"A:\\missing.txt", ErrFileNotFound},
        {"A:\\nodir\\missing.txt", ErrPathNotFound},
        {"A:\\there.txt\\x", ErrPathNotFound},
        {"Q:\\there.txt", ErrPathNotFound},
    };
    for (const auto& c : cases) {
        std::uint8_t attr = 0xFF;
        EXPECT_EQ(dos_getfattr(c.dos, attr), c.error) << c.dos;
        EXPECT_EQ(attr, 0) << c.dos;
        EXPECT_EQ(dos_ioresult(), c.error) << c.dos;
        EXPECT_EQ(dos_ioresult(), 0) << "reading the result clears it";
    }
}

TEST_F(AttributeTest, ReadOnlyIsSetAndClearedThroughTheWriteBits) {
    const std::string path = file("doc.txt");
    // An explicit mode makes the start independent of the umask.
    chmod(path.c_str(), 0666);
    struct stat st {};
    ASSERT_EQ(dos_setfattr("A:\\DOC.TXT", AttrReadOnly | AttrArchive), 0);
    stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    DosFile f;
    // The host lets root write to a file of mode 0444, so the refusal cannot be left to the host's
    // own permission check.
    EXPECT_EQ(dos_open_readwrite(f, "A:\\DOC.TXT", 1), ErrAccessDenied) << "refused even to root";
    EXPECT_EQ(dos_create(f, "A:\\DOC.TXT", 1), ErrAccessDenied);
    EXPECT_EQ(dos_remove("A:\\DOC.TXT"), ErrAccessDenied);
    // The refused create must not have truncated the file.
    EXPECT_EQ(readbytes(path), "data");
    ASSERT_EQ(dos_setfattr("A:\\DOC.TXT", AttrArchive), 0);
    stat(path.c_str(), &st);
    // Clearing read-only does not restore the 0666 from before: only the owner's write bit comes
    // back.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(dos_open_readwrite(f, "A:\\DOC.TXT", 1), 0);
    EXPECT_EQ(dos_close(f), 0);
    EXPECT_EQ(dos_setfattr("A:\\NONE.TXT", 0), ErrFileNotFound);
}

}  // namespace
