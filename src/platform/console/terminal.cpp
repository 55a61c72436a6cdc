#include "platform/console/terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/dos/exitrestore.h"

namespace tandrel::platform {

namespace {

termios saved{};     // the settings found at start-up
termios raw_mode{};  // the same, made raw
volatile std::sig_atomic_t have_terminal = 0;
volatile std::sig_atomic_t ended = 0;
volatile std::sig_atomic_t break_signal_seen = 0;
volatile std::sig_atomic_t screen_out = 0;   // standard output is a terminal too
volatile std::sig_atomic_t stoppable = 0;    // a stop signal stops the program
volatile std::sig_atomic_t refresh = 0;      // continued or resized: the screen is drawn again
volatile std::sig_atomic_t status_line = 0;  // a status line stands on the current row
std::array<int, 2> wake_pipe{-1, -1};        // the handlers wake a waiting read through it

/// Wakes a read that waits for keys, so that it sees what a signal brought.
void wake() {
    if (wake_pipe[1] >= 0) {
        (void)!write(wake_pipe[1], "", 1);
    }
}

/// The pipe a signal handler writes to, both ends non-blocking and closed
/// on exec.
void make_wake_pipe() {
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    for (const int fd : fds) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    wake_pipe = {fds[0], fds[1]};
}

/// Signals that end the program: the terminal is restored, then the signal
/// is raised again with the action it had before, so that the exit status
/// still tells the signal.
constexpr std::array<int, 13> EndingSignals{SIGTERM, SIGHUP,  SIGQUIT,  SIGABRT, SIGSEGV,
                                            SIGBUS,  SIGFPE,  SIGILL,   SIGALRM, SIGUSR1,
                                            SIGUSR2, SIGXCPU, SIGVTALRM};
std::array<struct sigaction, EndingSignals.size()> previous{};

termios make_raw(termios mode) {
    mode.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
    // OPOST stays on, so that "\n" still reaches the screen as CR LF.
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    return mode;
}

bool in_foreground() {
    return tcgetpgrp(STDIN_FILENO) == getpgrp();
}

void handle(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked read must wake up
    sigaction(sig, &action, nullptr);
}

void on_interrupt(int) {
    break_signal_seen = 1;
}

void on_ending(int sig) {
    int err = errno;
    if (status_line) {
        constexpr char EraseLine[] = "\r\x1b[K";
        (void)!write(STDOUT_FILENO, EraseLine, sizeof EraseLine - 1);
        status_line = 0;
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

void on_stop(int) {
    int err = errno;
    terminal_raw(RawMode::Leave);
    if (screen_out) {
        // The shell's own colours, and its prompt on a line of its own.
        (void)!write(STDOUT_FILENO, "\x1b[0m\r\n", 6);
    }
    handle(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    raise(SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // the process stops here
    handle(SIGTSTP, on_stop);
    terminal_raw(RawMode::Enter);
    errno = err;
}

void on_continue(int) {
    int err = errno;
    terminal_raw(RawMode::Enter);
    refresh = 1;
    wake();
    errno = err;
}

void on_resize(int) {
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

void install_handlers() {
    for (std::size_t i = 0; i < EndingSignals.size(); ++i) {
        if (ignored(EndingSignals[i])) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = on_ending;
        sigemptyset(&action.sa_mask);
        sigaction(EndingSignals[i], &action, &previous[i]);
    }
    if (!ignored(SIGINT)) {
        handle(SIGINT, on_interrupt);
    }
    if (!ignored(SIGTSTP)) {
        handle(SIGTSTP, on_stop);
        stoppable = 1;
    }
    handle(SIGCONT, on_continue);
    if (have_terminal) {
        handle(SIGWINCH, on_resize);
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
        raw_mode = make_raw(saved);
        have_terminal = 1;
        screen_out = isatty(STDOUT_FILENO) == 1 ? 1 : 0;
        make_wake_pipe();
        std::atexit(terminal_end);
    }
    install_handlers();
    terminal_raw(RawMode::Enter);
    return have_terminal != 0;
}

void terminal_raw(RawMode mode) {
    const bool on = mode == RawMode::Enter;
    if (!have_terminal || (on && (ended || !in_foreground()))) {
        return;
    }
    // A background process may restore the settings too: no SIGTTOU stop.
    sigset_t ttou;
    sigset_t before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &before);
    tcsetattr(STDIN_FILENO, TCSANOW, on ? &raw_mode : &saved);
    if (!on && screen_out) {
        // The whole window scrolls again, the cursor kept where it is
        // (setting the scrolling rows moves it to the top).
        constexpr char WholeWindow[] = "\0337\033[r\0338";  // ESC 7, ESC [ r, ESC 8
        (void)!write(STDOUT_FILENO, WholeWindow, sizeof WholeWindow - 1);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void terminal_end() {
    ended = 1;
    terminal_raw(RawMode::Leave);
}

void terminal_status(StatusLine line) {
    status_line = line == StatusLine::Shown ? 1 : 0;
}

void terminal_drop_input() {
    if (have_terminal) {
        tcflush(STDIN_FILENO, TCIFLUSH);
    }
}

bool terminal_break_signal() {
    return break_signal_seen != 0;
}

bool terminal_screen() {
    return have_terminal != 0 && screen_out != 0;
}

bool terminal_stop() {
    if (!have_terminal || !stoppable) {
        return false;
    }
    raise(SIGTSTP);
    return true;
}

bool terminal_take_refresh() {
    if (refresh == 0) {
        return false;
    }
    refresh = 0;
    return true;
}

int terminal_wake_fd() {
    return wake_pipe[0];
}

void terminal_drain_wake() {
    char bytes[64];
    while (wake_pipe[0] >= 0 && read(wake_pipe[0], bytes, sizeof bytes) > 0) {
    }
}

bool terminal_size(int& columns, int& rows) {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        return false;
    }
    columns = size.ws_col;
    rows = size.ws_row;
    return true;
}

}  // namespace tandrel::platform
