// What a file system's figures allow one file: FAT's 32-bit sizes, the
// process's own file-size limit, the block map of ext2/3/4; and the same
// figures read from the file systems of this machine.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/vfs.h>

#include "platform/drives/drives.h"
#include "platform/drives/filecap.h"
#include "privatemounts.h"
#include "tempdir.h"

using namespace tandrel::platform;

namespace {

constexpr std::int64_t Fat = 0x4d44;
constexpr std::int64_t Ext = 0xEF53;
constexpr std::int64_t Tmpfs = 0x01021994;
constexpr std::int64_t Exfat = 0x2011BAB0;
// One byte less than 4 GiB, 4294967295, the greatest value a 32-bit size can hold. The LL matters:
// shifting a 32-bit int by 32 is undefined.
constexpr std::int64_t FatCap = (1LL << 32) - 1;

// In each row the figures are the file system's type, its block size and the process's limit, with
// -1 for no limit. The lower of the two caps wins and largest_by names its source. 8 GiB is above
// FAT's 4294967295, so FAT stays the reason, while 1 MiB is below it and the process becomes the
// reason; on a tie the file system is named. A limit of 0 is a real limit, not a missing one.
TEST(FileSystemCaps, TableOfFileSystemsAndLimits) {
    struct Case {
        const char* name;
        FileSystemFigures figures;
        FileSystemCaps caps;
    };
    const Case cases[] = {
        {"FAT", {Fat, 4096, -1}, {FatCap, FileCap::FileSystem, -1}},
        {"FAT at the process's limit of 8 GiB",
         {Fat, 32768, 8LL << 30},
         {FatCap, FileCap::FileSystem, -1}},
        {"FAT with a limit of 1 MiB", {Fat, 4096, 1 << 20}, {1 << 20, FileCap::Process, -1}},
        {"FAT with a limit of its own cap", {Fat, 4096, FatCap}, {FatCap, FileCap::FileSystem, -1}},
        {"ext with 1 KiB blocks", {Ext, 1024, -1}, {-1, FileCap::None, 1024}},
        {"ext with 4 KiB blocks", {Ext, 4096, -1}, {-1, FileCap::None, 4096}},
        {"ext with a limit", {Ext, 4096, 1024000}, {1024000, FileCap::Process, 4096}},
        {"ext that tells no block size", {Ext, 0, -1}, {-1, FileCap::None, -1}},
        {"tmpfs", {Tmpfs, 4096, -1}, {-1, FileCap::None, -1}},
        {"tmpfs with a limit of 0", {Tmpfs, 4096, 0}, {0, FileCap::Process, -1}},
        {"exFAT", {Exfat, 131072, -1}, {-1, FileCap::None, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileSystemCaps caps = file_system_caps(c.figures);
        EXPECT_EQ(caps.largest_file, c.caps.largest_file);
        EXPECT_EQ(caps.largest_by, c.caps.largest_by);
        EXPECT_EQ(caps.map_block, c.caps.map_block);
    }
}

/// The caps space_of finds for `dir`, against statfs's own figures.
void expect_host_caps(const std::string& dir) {
    // The word struct is needed, because statfs is also the name of the function called on the
    // next line.
    struct statfs host {};
    ASSERT_EQ(statfs(dir.c_str(), &host), 0);
    Space space;
    ASSERT_EQ(space_of(dir, space), 0);
    // The type of f_type differs between architectures, so it is widened before it is compared
    // with the 64-bit constant.
    const bool ext = static_cast<std::int64_t>(host.f_type) == Ext;
    EXPECT_EQ(space.map_block, ext ? static_cast<std::int64_t>(host.f_bsize) : -1);
    // True only where neither the file system nor the process caps a file, so the test of /tmp
    // skips itself under a limit before it calls this.
    EXPECT_EQ(space.largest_file, -1);
    EXPECT_EQ(space.largest_by, FileCap::None);
    EXPECT_GE(space.free, 0);
    EXPECT_FALSE(space.read_only);
}

/// Runs `check` with the process's file-size limit lowered to `limit`.
template <typename Check>
void with_limit(rlim_t limit, Check check) {
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit lower = before;
    // Only the soft limit goes down. The hard limit stays as it was, which is what lets a process
    // without privileges raise the soft one again afterwards.
    lower.rlim_cur = limit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lower), 0);
    check();
    // Reached even when an ASSERT in check fails, since that returns from the lambda alone and not
    // from this function.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
}

TEST(FileSystemCaps, TheFileSystemOfTmpAsThisMachineHasIt) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    if (limit.rlim_cur != RLIM_INFINITY) {
        GTEST_SKIP() << "the tests run under a file-size limit";
    }
    expect_host_caps("/tmp");
    with_limit(1024000, [] {
        Space space;
        ASSERT_EQ(space_of("/tmp", space), 0);
        EXPECT_EQ(space.largest_file, 1024000);
        EXPECT_EQ(space.largest_by, FileCap::Process);
    });
}

TEST(FileSystemCaps, ATmpfsAsRoot) {
    TempDir tmp;
    const std::string dir = (tmp.path() / "mnt").string();
    fs::create_directory(dir);
    // In a mount namespace of this process's own, so that no other program
    // sees the mounts come and go.
    if (!private_mounts() || mount("none", dir.c_str(), "tmpfs", 0, "size=1m") != 0) {
        // private_mounts() is asked first, and mount is not even tried when it fails, so no tmpfs
        // ever lands in a namespace shared with other programs.
        GTEST_SKIP() << "no tmpfs mount of its own here (needs root)";
    }
    expect_host_caps(dir);
    // The writable mount must go before the read-only one takes its place, and a directory that is
    // still a mount point cannot be removed.
    EXPECT_EQ(umount(dir.c_str()), 0);
    if (mount("none", dir.c_str(), "tmpfs", MS_RDONLY, "size=1m") == 0) {
        Space space;
        // EXPECT and not ASSERT, so that a failure here still goes on to the umount below.
        EXPECT_EQ(space_of(dir, space), 0);
        EXPECT_TRUE(space.read_only);
        EXPECT_EQ(umount(dir.c_str()), 0);
    }
}

}  // namespace
