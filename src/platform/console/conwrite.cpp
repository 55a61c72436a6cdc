#include <poll.h>
#include <unistd.h>
#include <cerrno>
#include <string>

#include "platform/console/console.h"
#include "platform/console/consolestate.h"

namespace tandrel::platform {

namespace {

/// Waits until standard output takes more (it was made non-blocking).
void waitwritable() {
    pollfd out{STDOUT_FILENO, POLLOUT, 0};
    poll(&out, 1, -1);
}

}  // namespace

std::string consolebytes(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (char c : text) {
        if (static_cast<unsigned char>(c) == 248) {
            bytes += "\xC2\xB0";
        } else {
            bytes += c;
        }
    }
    return bytes;
}

bool stdoutemit(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t done = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (done > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(done));
        } else if (done < 0 && errno == EAGAIN) {
            waitwritable();
        } else if (done == 0 || errno != EINTR) {
            return false;
        }
    }
    return true;
}

void con_write(std::string_view text) {
    consoleattend();
    if (!consoleshow(consolebytes(text))) {
        consolefailed();
    }
}

void con_writeln(std::string_view text) {
    std::string line(text);
    line += '\n';
    con_write(line);
}

void con_writenum(std::int64_t number) {
    con_write(std::to_string(number));
}

}  // namespace tandrel::platform
