#include "platform/program/heldsignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "platform/program/program.h"

namespace tandrel::platform {

namespace {

/// The pipe that wakes a wait, and what the handlers note; they read these,
/// so they are set before holding starts and only read while it lasts.
struct Held {
    int wake_read = -1;
    int wake_write = -1;
    int depth = 0;  ///< holds begun and not yet released
    volatile sig_atomic_t holding = 0;
    volatile sig_atomic_t first = 0;
};

Held& held() {
    static Held state;
    return state;
}

/// Empties the wake pipe, so that a later wait is not woken by an old signal.
void drain(int fd) {
    char bytes[64];
    while (read(fd, bytes, sizeof bytes) > 0) {
    }
}

}  // namespace

int hold_ending_signals() {
    Held& state = held();
    if (state.wake_read < 0) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
            return -1;
        }
        state.wake_read = ends[0];
        state.wake_write = ends[1];
    }
    if (++state.depth > 1) {
        // Held already: what came meanwhile still wakes the wait.
        return state.wake_read;
    }
    prepare_command_line();
    drain(state.wake_read);
    state.first = 0;
    state.holding = 1;
    return state.wake_read;
}

int release_ending_signals() {
    Held& state = held();
    const int sig = state.first;
    if (state.depth > 0 && --state.depth > 0) {
        return sig;  // the outer hold goes on, and keeps what came
    }
    state.holding = 0;
    state.first = 0;
    if (state.wake_read >= 0) {
        drain(state.wake_read);
    }
    return sig;
}

int take_held_signal() {
    Held& state = held();
    const int sig = state.first;
    state.first = 0;
    if (state.wake_read >= 0) {
        drain(state.wake_read);
    }
    return sig;
}

bool signal_held(int sig) {
    Held& state = held();
    if (state.holding == 0) {
        return false;
    }
    if (state.first == 0) {
        state.first = sig;
    }
    const char byte = 1;
    // A full pipe already wakes the wait: the byte may be dropped.
    [[maybe_unused]] const ssize_t written = write(state.wake_write, &byte, 1);
    return true;
}

}  // namespace tandrel::platform
