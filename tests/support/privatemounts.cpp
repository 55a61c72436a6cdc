/*
 * A new mount namespace starts as a copy that may still pass mounts on to the host, hence the
 * recursive change to private from "/" down.
 */
#include "privatemounts.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

bool private_mounts() {
    return unshare(CLONE_NEWNS) == 0 &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool private_mounts_allowed() {
    const pid_t child = fork();
    if (child == 0) {
        // _Exit skips the exit handlers and stream buffers copied from the parent.
        std::_Exit(private_mounts() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}
