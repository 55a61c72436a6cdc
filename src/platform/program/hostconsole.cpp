#include <unistd.h>

#include <cerrno>

#include "platform/program/program.h"

namespace tandrel::platform {

namespace {

/// Writes all of `text` to `fd`; false when the host refused.
bool writeall(int fd, std::string_view text) {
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

}  // namespace

bool stderr_is_terminal() {
    return isatty(STDERR_FILENO) == 1;
}

void write_stderr(std::string_view text) {
    writeall(STDERR_FILENO, text);
}

bool write_stdout(std::string_view text) {
    return writeall(STDOUT_FILENO, text);
}

}  // namespace tandrel::platform
