#include "platform/console/terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/dos/exitrestore.h"

namespace tandrel::platform {

namespace {

termios saved{};    // the settings found at start-up
termios rawmode{};  // the same, made raw
volatile std::sig_atomic_t haveterminal = 0;
volatile std::sig_atomic_t ended = 0;
volatile std::sig_atomic_t breaksignal = 0;
volatile std::sig_atomic_t screenout = 0;   // standard output is a terminal too
volatile std::sig_atomic_t stoppable = 0;   // a stop signal stops the program
volatile std::sig_atomic_t refresh = 0;     // continued or resized: the screen is drawn again
volatile std::sig_atomic_t statusline = 0;  // a status line stands on the current row
std::array<int, 2> wakepipe{-1, -1};        // the handlers wake a waiting read through it

/// Wakes a read that waits for keys, so that it sees what a signal brought.
void wake() {
    if (wakepipe[1] >= 0) {
        (void)!write(wakepipe[1], "", 1);
    }
}

/// The pipe a signal handler writes to, both ends non-blocking and closed
/// on exec.
void makewakepipe() {
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    for (const int fd : fds) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    wakepipe = {fds[0], fds[1]};
}

/// Signals that end the program: the terminal is restored, then the signal
/// is raised again with the action it had before, so that the exit status
/// still tells the signal.
constexpr std::array<int, 13> EndingSignals{SIGTERM, SIGHUP,  SIGQUIT,  SIGABRT, SIGSEGV,
                                            SIGBUS,  SIGFPE,  SIGILL,   SIGALRM, SIGUSR1,
                                            SIGUSR2, SIGXCPU, SIGVTALRM};
std::array<struct sigaction, EndingSignals.size()> previous{};

termios makeraw(termios mode) {
    mode.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
    // OPOST stays on, so that "\n" still reaches the screen as CR LF.
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    return mode;
}

bool inforeground() {
    return tcgetpgrp(STDIN_FILENO) == getpgrp();
}

void handle(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked read must wake up
    sigaction(sig, &action, nullptr);
}

void oninterrupt(int) {
    breaksignal = 1;
}

void onending(int sig) {
    int err = errno;
    if (statusline) {
        constexpr char EraseLine[] = "\r\x1b[K";
        (void)!write(STDOUT_FILENO, EraseLine, sizeof EraseLine - 1);
        statusline = 0;
    }
    exit_restore();
    terminal_end();
    for (std::size_t i = 0; i < EndingSignals.size(); ++i) {
        if (EndingSignals[i] == sig) {
            sigaction(sig, &previous[i], nullptr);
        }
    }
    // Still blocked here, so it takes effect when the handler returns.
    raise(sig);
    errno = err;
}

void onstop(int) {
    int err = errno;
    terminal_raw(false);
    if (screenout) {
        // The shell's own colours, and its prompt on a line of its own.
        (void)!write(STDOUT_FILENO, "\x1b[0m\r\n", 6);
    }
    handle(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    raise(SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // the process stops here
    handle(SIGTSTP, onstop);
    terminal_raw(true);
    errno = err;
}

void oncontinue(int) {
    int err = errno;
    terminal_raw(true);
    refresh = 1;
    wake();
    errno = err;
}

void onresize(int) {
    int err = errno;
    refresh = 1;
    wake();
    errno = err;
}

/// A signal ignored when the program started (as under nohup) stays ignored.
bool ignored(int sig) {
    struct sigaction current {};
    sigaction(sig, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

void installhandlers() {
    for (std::size_t i = 0; i < EndingSignals.size(); ++i) {
        if (ignored(EndingSignals[i])) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = onending;
        sigemptyset(&action.sa_mask);
        sigaction(EndingSignals[i], &action, &previous[i]);
    }
    if (!ignored(SIGINT)) {
        handle(SIGINT, oninterrupt);
    }
    if (!ignored(SIGTSTP)) {
        handle(SIGTSTP, onstop);
        stoppable = 1;
    }
    handle(SIGCONT, oncontinue);
    if (haveterminal) {
        handle(SIGWINCH, onresize);
    }
    // A console write to a closed pipe is then an error result, not death.
    handle(SIGPIPE, SIG_IGN);
    // A write past the file-size limit is then a disk write error (101) with
    // its report, not a killed program.
    handle(SIGXFSZ, SIG_IGN);
}

}  // namespace

bool terminal_setup() {
    if (isatty(STDIN_FILENO) == 1 && tcgetattr(STDIN_FILENO, &saved) == 0) {
        rawmode = makeraw(saved);
        haveterminal = 1;
        screenout = isatty(STDOUT_FILENO) == 1 ? 1 : 0;
        makewakepipe();
        std::atexit(terminal_end);
    }
    installhandlers();
    terminal_raw(true);
    return haveterminal != 0;
}

void terminal_raw(bool on) {
    if (!haveterminal || (on && (ended || !inforeground()))) {
        return;
    }
    // A background process may restore the settings too: no SIGTTOU stop.
    sigset_t ttou;
    sigset_t before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &before);
    tcsetattr(STDIN_FILENO, TCSANOW, on ? &rawmode : &saved);
    if (!on && screenout) {
        // The whole window scrolls again, the cursor kept where it is
        // (setting the scrolling rows moves it to the top).
        constexpr char WholeWindow[] = "\0337\033[r\0338";  // ESC 7, ESC [ r, ESC 8
        (void)!write(STDOUT_FILENO, WholeWindow, sizeof WholeWindow - 1);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void terminal_end() {
    ended = 1;
    terminal_raw(false);
}

void terminal_status(bool shown) {
    statusline = shown ? 1 : 0;
}

void terminal_dropinput() {
    if (haveterminal) {
        tcflush(STDIN_FILENO, TCIFLUSH);
    }
}

bool terminal_breaksignal() {
    return breaksignal != 0;
}

bool terminal_screen() {
    return haveterminal != 0 && screenout != 0;
}

bool terminal_stop() {
    if (!haveterminal || !stoppable) {
        return false;
    }
    raise(SIGTSTP);
    return true;
}

bool terminal_takerefresh() {
    if (refresh == 0) {
        return false;
    }
    refresh = 0;
    return true;
}

int terminal_wakefd() {
    return wakepipe[0];
}

void terminal_drainwake() {
    char bytes[64];
    while (wakepipe[0] >= 0 && read(wakepipe[0], bytes, sizeof bytes) > 0) {
    }
}

}  // namespace tandrel::platform
