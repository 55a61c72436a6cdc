// The host's drive table follows the mount table at once: a medium mounted
// or unmounted between two queries is seen by the second, although the
// table is read again only when the kernel reports a change. The mounts are
// made in a mount namespace of the test's own, so the host never sees them.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/drives/drivetable.h"
#include "privatemounts.h"

using namespace tandrel::platform;

namespace {

/// Enters a mount namespace of its own with an empty /mnt; false when the
/// host does not allow it (no privilege, no namespaces).
bool privatemnt() {
    return private_mounts() && mount("tandrel-test", "/mnt", "tmpfs", 0, "size=64k") == 0 &&
           mkdir("/mnt/stick", 0755) == 0;
}

/// The drive of /mnt/stick in the host's drive table, or nullptr.
const Drive* stick(const std::vector<Drive>& table) {
    for (const Drive& drive : table) {
        if (drive.root == "/mnt/stick") {
            return &drive;
        }
    }
    return nullptr;
}

/// Mounts and unmounts a medium at /mnt/stick, querying the drive table
/// between the steps; exits 0 when every query saw the table as it was.
[[noreturn]] void mountandlook() {
    if (!privatemnt()) {
        std::fputs("no mount namespace\n", stderr);
        std::_Exit(2);
    }
    if (stick(mounted_drives()) != nullptr) {
        std::_Exit(3);
    }
    if (mount("stick", "/mnt/stick", "tmpfs", MS_RDONLY, "size=64k") != 0) {
        std::_Exit(2);
    }
    const auto mounted = mounted_drives();
    const Drive* drive = stick(mounted);
    if (drive == nullptr || !drive->read_only) {
        std::_Exit(4);
    }
    if (umount("/mnt/stick") != 0) {
        std::_Exit(2);
    }
    std::_Exit(stick(mounted_drives()) == nullptr ? 0 : 5);
}

TEST(MountTableDeathTest, AMediumAndItsRemovalAreSeenAtOnce) {
    if (!private_mounts_allowed()) {
        GTEST_SKIP() << "no mount namespace here (needs root)";
    }
    // A fresh process: nothing of the drive table is known before the mounts.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(mountandlook(), testing::ExitedWithCode(0), "");
}

}  // namespace
