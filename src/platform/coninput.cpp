#include <poll.h>
#include <unistd.h>
#include <cerrno>

#include "platform/consolestate.h"
#include "platform/platform.h"

namespace {

/// Test keys all arrive at once; when none are left, input has ended.
Arrival receivetest(ConsoleState& con) {
    if (con.testkeys.empty()) {
        con.ended = true;
        return Arrival::Nothing;
    }
    con.input += con.testkeys;
    con.testkeys.clear();
    return Arrival::Bytes;
}

Arrival failed() {
    if (errno == EINTR || errno == EAGAIN) {
        return Arrival::Interrupted;
    }
    program_halt(255);
}

Arrival receivestdin(ConsoleState& con, int timeoutms) {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    int ready = poll(&in, 1, timeoutms);
    if (ready < 0) {
        return failed();
    }
    if (ready == 0) {
        return Arrival::Nothing;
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

}  // namespace

Arrival consolereceive(int timeoutms) {
    ConsoleState& con = consolestate();
    if (con.ended) {
        return Arrival::Nothing;
    }
    Arrival arrival = con.testio ? receivetest(con) : receivestdin(con, timeoutms);
    if (arrival == Arrival::Bytes) {
        con.settled = false;
    }
    return arrival;
}
