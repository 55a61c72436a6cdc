#include <poll.h>

#include <cerrno>

#include "platform/drives/drives.h"
#include "platform/drives/drivetable.h"
#include "platform/program/heldsignals.h"

namespace tandrel::platform {

MountWait wait_for_mount_change() {
    const int table = mounttable_watch();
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
    const int sig = release_ending_signals();
    if ((watched[0].revents & (POLLPRI | POLLERR)) != 0) {
        mounttable_changed();
    }
    if (sig != 0) {
        return {MountWaitEnd::Interrupted, sig, 0};
    }
    if (error != 0) {
        return {MountWaitEnd::Failed, 0, error};
    }
    return {MountWaitEnd::Changed, 0, 0};
}

}  // namespace tandrel::platform
