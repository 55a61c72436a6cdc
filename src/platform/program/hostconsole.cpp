#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "platform/program/program.h"
#include "platform/program/stderrstatus.h"

namespace tandrel::platform {

namespace {

/// The bytes that take a status line away and leave the cursor at the
/// start of its row.
constexpr char EraseLine[] = "\r\x1b[K";

/// A status line stands on standard error; read by the signal handlers.
volatile std::sig_atomic_t status_shown = 0;

/// Writes all of `text` to `fd`; false when the host refused. Only write(2):
/// safe in a signal handler.
bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

/// The columns of the terminal on standard error, 80 when it does not say.
int stderr_columns() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) {
        return 80;
    }
    return size.ws_col;
}

}  // namespace

void erase_stderr_status_now() {
    // Only write(2) here: a signal handler calls it too.
    // The mark goes after the erase and comes before the line: a signal in
    // between erases a line that is there, at worst once more.
    if (status_shown != 0) {
        write_all(STDERR_FILENO, EraseLine);
        status_shown = 0;
    }
}

bool stderr_is_terminal() {
    return isatty(STDERR_FILENO) == 1;
}

void stderr_status(std::string_view text) {
    if (!stderr_is_terminal()) {
        return;
    }
    if (text.empty()) {
        erase_stderr_status_now();
        return;
    }
    // From the row's start, one column short of the width so that it never
    // wraps, and whatever stood after it cleared.
    const std::size_t fits = static_cast<std::size_t>(stderr_columns() - 1);
    status_shown = 1;
    write_all(STDERR_FILENO, "\r" + std::string(text.substr(0, fits)) + "\x1b[K");
}

void write_stderr(std::string_view text) {
    erase_stderr_status_now();
    write_all(STDERR_FILENO, text);
}

bool write_stdout(std::string_view text) {
    return write_all(STDOUT_FILENO, text);
}

}  // namespace tandrel::platform
