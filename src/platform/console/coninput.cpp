#include <poll.h>
#include <unistd.h>
#include <cerrno>

#include "platform/console/consolestate.h"
#include "platform/console/terminal.h"
#include "platform/program/program.h"

namespace tandrel::platform {

namespace {

Arrival failed() {
    if (errno == EINTR || errno == EAGAIN) {
        return Arrival::Interrupted;
    }
    program_halt(255);
}

}  // namespace

Arrival stdinfetch(ConsoleState& con, int timeoutms) {
    // A signal that wants the screen drawn again wakes the wait at once.
    pollfd in[2] = {{STDIN_FILENO, POLLIN, 0}, {terminal_wakefd(), POLLIN, 0}};
    int ready = poll(in, in[1].fd >= 0 ? 2 : 1, timeoutms);
    if (ready < 0) {
        return failed();
    }
    if (ready == 0) {
        return Arrival::Nothing;
    }
    if (in[1].fd >= 0 && (in[1].revents & POLLIN) != 0) {
        terminal_drainwake();
        if ((in[0].revents & POLLIN) == 0) {
            return Arrival::Interrupted;
        }
    }
    char bytes[4096];
    ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
    if (got < 0) {
        return failed();
    }
    if (got == 0) {
        con.ended = true;
        return Arrival::Nothing;
    }
    con.input.append(bytes, static_cast<std::size_t>(got));
    return Arrival::Bytes;
}

Arrival consolereceive(int timeoutms) {
    ConsoleState& con = consolestate();
    if (con.ended) {
        return Arrival::Nothing;
    }
    Arrival arrival = consolefetch(con, timeoutms);
    if (arrival == Arrival::Bytes) {
        con.settled = false;
    }
    return arrival;
}

}  // namespace tandrel::platform
