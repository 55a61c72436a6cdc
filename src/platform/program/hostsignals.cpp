// What a signal does to the command line's incomplete files: they are
// removed, then the signal ends the program as it would have.
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/program/heldsignals.h"
#include "platform/program/program.h"
#include "platform/program/stderrstatus.h"

namespace tandrel::platform {

namespace {

constexpr std::size_t MostFiles = 128;

/// The incomplete files; the handler reads them, so they change only with
/// the ending signals blocked.
struct Incomplete {
    std::array<std::string, MostFiles> paths;
    volatile sig_atomic_t count = 0;
};

Incomplete& incomplete() {
    static Incomplete files;
    return files;
}

constexpr std::array<int, 3> Ending = {SIGINT, SIGTERM, SIGHUP};

void remove_and_end(int sig) {
    if (signal_held(sig)) {
        return;
    }
    erase_stderr_status_now();
    Incomplete& files = incomplete();
    for (sig_atomic_t i = 0; i < files.count; ++i) {
        unlink(files.paths[static_cast<std::size_t>(i)].c_str());
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

sigset_t ending_set() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int sig : Ending) {
        sigaddset(&ending, sig);
    }
    return ending;
}

/// Runs `change` with the ending signals held back on this thread, and one
/// thread at a time: a repair names its new pieces from the threads that
/// write them. The handler takes no lock: a file is in the list once it
/// is whole and counted.
template <typename Change>
void guarded(Change change) {
    static std::mutex changing;
    const sigset_t ending = ending_set();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &ending, &before);
    {
        const std::lock_guard<std::mutex> one(changing);
        change(incomplete());
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

void prepare_command_line() {
    signal(SIGXFSZ, SIG_IGN);
    for (int sig : Ending) {
        struct sigaction action {};
        action.sa_handler = remove_and_end;
        sigemptyset(&action.sa_mask);
        for (int other : Ending) {
            sigaddset(&action.sa_mask, other);
        }
        // A signal the shell ignores (a background job's SIGINT) stays ignored.
        struct sigaction old {};
        sigaction(sig, nullptr, &old);
        if (old.sa_handler != SIG_IGN) {
            sigaction(sig, &action, nullptr);
        }
    }
}

void end_by_signal(int sig) {
    release_ending_signals();
    remove_and_end(sig);
    std::_Exit(128 + sig);
}

void remove_on_signal(std::string_view path) {
    guarded([&](Incomplete& files) {
        if (files.count < static_cast<sig_atomic_t>(MostFiles)) {
            files.paths[static_cast<std::size_t>(files.count)] = std::string(path);
            files.count = files.count + 1;
        }
    });
}

void keep_on_signal() {
    guarded([](Incomplete& files) { files.count = 0; });
}

static_assert(sizeof(sigset_t) <= 128, "a signal mask fits the room kept for it");

WorkersWithoutEndingSignals::WorkersWithoutEndingSignals() {
    const sigset_t ending = ending_set();
    pthread_sigmask(SIG_BLOCK, &ending, reinterpret_cast<sigset_t*>(before_));
}

WorkersWithoutEndingSignals::~WorkersWithoutEndingSignals() {
    pthread_sigmask(SIG_SETMASK, reinterpret_cast<const sigset_t*>(before_), nullptr);
}

SignalHold::SignalHold() {
    const sigset_t ending = ending_set();
    sigprocmask(SIG_BLOCK, &ending, nullptr);
}

SignalHold::~SignalHold() {
    const sigset_t ending = ending_set();
    sigprocmask(SIG_UNBLOCK, &ending, nullptr);
}

}  // namespace tandrel::platform
