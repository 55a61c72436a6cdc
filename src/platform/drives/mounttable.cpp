#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/drives/drives.h"
#include "platform/drives/drivetable.h"
#include "platform/program/heldsignals.h"
#include "platform/program/program.h"

namespace tandrel::platform {

namespace {

/// The host's mount table as last read, and the open file it is read from.
struct MountTable {
    int fd = -1;
    bool read = false;
    std::string text;
};

/// The whole of the open mount table from its start; empty when it cannot be read.
std::string read_table(int fd) {
    std::string text;
    char chunk[8192];
    for (off_t at = 0;;) {
        const ssize_t got = pread(fd, chunk, sizeof chunk, at);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got < 0 ? std::string() : text;
        }
        text.append(chunk, static_cast<std::size_t>(got));
        at += got;
    }
}

/// True when the mount table changed since the last look: the kernel marks
/// an open mount table with POLLPRI at every mount and unmount.
bool changed(int fd) {
    pollfd watch{fd, POLLPRI, 0};
    return poll(&watch, 1, 0) > 0 && (watch.revents & (POLLPRI | POLLERR)) != 0;
}

MountTable& opened_table() {
    static MountTable table;
    if (table.fd < 0) {
        table.fd = open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
        table.read = false;
    }
    return table;
}

/// The open mount table that `mount_table` reads (opened when it is not yet),
/// for a wait on the kernel's mark of a change; -1 when it cannot be opened.
int mount_table_watch() {
    return opened_table().fd;
}

/// Tells `mount_table` that a wait saw, and so cleared, the kernel's mark of
/// a change: the next call reads the table again.
void mount_table_changed() {
    opened_table().read = false;
}

}  // namespace

const std::string& mount_table() {
    MountTable& table = opened_table();
    if (table.fd < 0) {
        table.text.clear();
    } else if (!table.read || changed(table.fd)) {
        table.text = read_table(table.fd);
        table.read = true;
    }
    return table.text;
}

MountWait wait_for_mount_change() {
    const int table = mount_table_watch();
    if (table < 0) {
        return {MountWaitEnd::Failed, 0, errno != 0 ? errno : ENOENT};
    }
    const int woken = hold_ending_signals();
    pollfd watched[2] = {{table, POLLPRI, 0}, {woken, POLLIN, 0}};
    int error = 0;
    for (;;) {
        const int ready = poll(watched, woken >= 0 ? 2 : 1, -1);
        // Another signal's handler (a resized window, a child's end) wakes
        // poll too; only a change or an ending signal ends the wait.
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0) {
            error = errno;
        }
        break;
    }
    const int sig = take_held_signal();
    release_ending_signals();
    if ((watched[0].revents & (POLLPRI | POLLERR)) != 0) {
        mount_table_changed();
    }
    if (sig != 0) {
        return {MountWaitEnd::Interrupted, sig, 0};
    }
    if (error != 0) {
        return {MountWaitEnd::Failed, 0, error};
    }
    return {MountWaitEnd::Changed, 0, 0};
}

MountWaitHold::MountWaitHold() {
    hold_ending_signals();
}

MountWaitHold::~MountWaitHold() {
    // A signal no wait was there to take (it came after the last one):
    // it ends the program as it would have without the hold.
    if (const int sig = release_ending_signals()) {
        end_by_signal(sig);
    }
}

}  // namespace tandrel::platform
