/*
 * Waits up to a time limit for standard input and appends what comes to the console state's input.
 * Once the end is recorded there, consolereceive() returns without fetching.
 */
#include <poll.h>
#include <unistd.h>
#include <cerrno>

#include "platform/consolestate.h"
#include "platform/platform.h"

namespace {

// Call it straight after the failed call, while errno still holds its error; errors other than
// these two end the program.
Arrival failed() {
    if (errno == EINTR || errno == EAGAIN) {
        return Arrival::Interrupted;
    }
    program_halt(255);
}

}  // namespace

Arrival stdinfetch(ConsoleState& con, int timeoutms) {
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
    // Zero bytes after a successful poll mean the end of input.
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
