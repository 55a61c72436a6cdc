// Waiting for the next medium: the wait ends when something is mounted or
// unmounted, and an ending signal (Ctrl+C) ends the wait instead of the
// program, whichever thread it reaches. The mounts are made in a mount
// namespace of the test's own, below a directory of /media with a name of
// its own, so neither the host nor another test sees them.
#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/drives/drives.h"
#include "platform/drives/drivetable.h"
#include "platform/program/heldsignals.h"
#include "platform/program/program.h"
#include "privatemounts.h"
#include "tempdir.h"

using namespace tandrel::platform;

namespace {

TEST(RemovableMounts, TheRemovableRootsInTableOrderEachOnce) {
    const std::string mounts =
        "/dev/vda / ext4 rw,relatime 0 0\n"
        "/dev/sdb1 /media/ann/MY\\040STICK vfat ro,nosuid 0 0\n"
        "/dev/sdc1 /mnt/backup ext4 rw 0 0\n"
        "/dev/sdd1 /mnt/a/b ext4 rw 0 0\n"
        "/dev/sde1 /run/media/bob/CARD exfat rw 0 0\n"
        "/dev/sdf1 /media/ann/MY\\040STICK vfat rw 0 0\n"
        "/dev/sdg1 /home/media ext4 rw 0 0\n";
    std::vector<std::pair<std::string, bool>> seen;
    for (const RemovableMount& m : removable_mounts(mounts)) {
        seen.emplace_back(m.root, m.read_only);
    }
    const std::vector<std::pair<std::string, bool>> expected = {
        {"/media/ann/MY STICK", true}, {"/mnt/backup", false}, {"/run/media/bob/CARD", false}};
    EXPECT_EQ(seen, expected);
}

/// Runs `body` in a child process of its own and gives its wait status.
template <typename Body>
int in_child(Body body) {
    const pid_t child = fork();
    if (child == 0) {
        body();
        std::_Exit(100);
    }
    int status = -1;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return -1;
    }
    return status;
}

const Medium* medium_at(const std::vector<Medium>& media, const std::string& root) {
    for (const Medium& m : media) {
        if (m.root == root) {
            return &m;
        }
    }
    return nullptr;
}

/// In a private namespace: a stick mounted by another thread while the wait
/// runs ends it, and is then among the media with its own device; its
/// unmount ends the next wait. Exits 0 when all went so, else with the step.
[[noreturn]] void wait_for_a_stick(const std::string& root) {
    if (!private_mounts()) {
        std::_Exit(2);
    }
    if (medium_at(removable_media(), root) != nullptr) {
        std::_Exit(3);
    }
    // The wait must not end before the mount: a flag set just before it
    // tells, however slowly the machine runs the threads.
    std::atomic<bool> mounting{false};
    std::thread plug([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        mounting = true;
        mount("stick", root.c_str(), "tmpfs", 0, "size=64k");
    });
    // A busy machine may tell of a change that leaves the media as they
    // were (another namespace's mounts come and go): the caller then looks
    // again and waits again, as here. A few such ends are fine; a wait that
    // ends at once every time is not.
    MountWait mounted = wait_for_mount_change();
    int early = 0;
    while (mounted.end == MountWaitEnd::Changed && !mounting && ++early <= 3) {
        mounted = wait_for_mount_change();
    }
    const bool after = mounting;
    plug.join();
    if (mounted.end != MountWaitEnd::Changed || !after) {
        std::_Exit(4);
    }
    const auto media = removable_media();
    const Medium* stick = medium_at(media, root);
    struct stat host {};
    stat("/", &host);
    if (stick == nullptr || stick->device == static_cast<std::uint64_t>(host.st_dev)) {
        std::_Exit(5);
    }
    std::thread unplug([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        umount(root.c_str());
    });
    const MountWait unmounted = wait_for_mount_change();
    unplug.join();
    if (unmounted.end != MountWaitEnd::Changed || medium_at(removable_media(), root) != nullptr) {
        std::_Exit(6);
    }
    std::_Exit(0);
}

TEST(MountWait, AStickMountedAndUnmountedEachEndTheWait) {
    if (!private_mounts_allowed()) {
        GTEST_SKIP() << "no mount namespace here (needs root)";
    }
    const std::string top = "/media/tandrel-wait-" + std::to_string(getpid());
    const std::string root = top + "/stick";
    std::filesystem::create_directories(root);
    const int status = in_child([&] { wait_for_a_stick(root); });
    std::filesystem::remove_all(top);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the step that failed";
}

/// Who is sent the ending signal while the main thread waits.
enum class Receiver { Process, OtherThread };

/// Waits while SIGINT is sent; the wait must end with it, the file named
/// for removal still there, and `witness` is written. Then the program ends
/// as SIGINT ends it.
[[noreturn]] void interrupt_the_wait(Receiver receiver, const std::string& incomplete,
                                     const std::string& witness) {
    // Where it may, the child waits in a mount namespace of its own, so that
    // media other tests mount meanwhile do not end the wait before the
    // signal does.
    private_mounts();
    prepare_command_line();
    remove_on_signal(incomplete);
    // Held from here, so that the signal finds the wait however late the
    // wait begins on a busy machine.
    hold_ending_signals();
    std::atomic<bool> done{false};
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (receiver == Receiver::Process) {
            kill(getpid(), SIGINT);
        } else {
            // The handler runs on this thread, which never blocks the signal.
            pthread_kill(pthread_self(), SIGINT);
        }
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    // A mount elsewhere on the machine ends a wait too: wait again then.
    MountWait wait = wait_for_mount_change();
    while (wait.end == MountWaitEnd::Changed) {
        wait = wait_for_mount_change();
    }
    done = true;
    other.join();
    if (wait.end != MountWaitEnd::Interrupted || wait.signal != SIGINT ||
        access(incomplete.c_str(), F_OK) != 0) {
        std::_Exit(3);
    }
    if (FILE* f = std::fopen(witness.c_str(), "w")) {
        std::fclose(f);
    }
    end_by_signal(wait.signal);
}

TEST(MountWait, CtrlCEndsTheWaitThenTheProgramWhicheverThreadItReaches) {
    for (const Receiver receiver : {Receiver::Process, Receiver::OtherThread}) {
        TempDir tmp;
        const std::string incomplete = tmp.file("piece.pr2", "half").string();
        const std::string witness = (tmp / "the wait ended").string();
        const int status = in_child([&] { interrupt_the_wait(receiver, incomplete, witness); });
        EXPECT_TRUE(std::filesystem::exists(witness));
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
        // Ending the program removes what is incomplete, as Ctrl+C always does.
        EXPECT_FALSE(std::filesystem::exists(incomplete));
    }
}

TEST(MountWait, CtrlCWhileAHoldSaysWhatItWaitsForEndsTheNextWaitOrTheProgramAtItsEnd) {
    // Ctrl+C as the prompt is written, before the wait: the wait ends with it.
    const int before = in_child([] {
        const MountWaitHold hold;
        kill(getpid(), SIGINT);
        const MountWait wait = wait_for_mount_change();
        std::_Exit(wait.end == MountWaitEnd::Interrupted && wait.signal == SIGINT ? 0 : 3);
    });
    EXPECT_TRUE(WIFEXITED(before) && WEXITSTATUS(before) == 0) << before;
    // Ctrl+C after the last wait: the program ends by it once the hold ends.
    TempDir tmp;
    const std::string held = (tmp / "held").string(), after = (tmp / "after").string();
    const int late = in_child([&] {
        {
            const MountWaitHold hold;
            kill(getpid(), SIGINT);
            if (FILE* f = std::fopen(held.c_str(), "w")) {
                std::fclose(f);
            }
        }
        if (FILE* f = std::fopen(after.c_str(), "w")) {
            std::fclose(f);
        }
        std::_Exit(0);
    });
    EXPECT_TRUE(WIFSIGNALED(late) && WTERMSIG(late) == SIGINT) << late;
    EXPECT_TRUE(std::filesystem::exists(held));
    EXPECT_FALSE(std::filesystem::exists(after));
}

TEST(MountWait, AnIgnoredCtrlCLeavesTheWaitAndSigtermEndsIt) {
    const int status = in_child([] {
        private_mounts();
        // A background job's Ctrl+C: the shell has it ignored.
        signal(SIGINT, SIG_IGN);
        hold_ending_signals();
        std::thread other([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            kill(getpid(), SIGINT);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            kill(getpid(), SIGTERM);
        });
        MountWait wait = wait_for_mount_change();
        while (wait.end == MountWaitEnd::Changed) {
            wait = wait_for_mount_change();
        }
        other.join();
        std::_Exit(wait.end == MountWaitEnd::Interrupted ? wait.signal : 100);
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == SIGTERM) << status;
}

}  // namespace
