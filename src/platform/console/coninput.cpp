/*
 * Waits for bytes on standard input and turns them into key codes. Bytes gather in the shared
 * state's `input`, put there by stdin_fetch through console_receive; con_readkey decodes from the
 * front and erases what the decode used. A round of waiting first attends to breaks, stops and
 * redraws, and an extended key is handed out over two calls.
 */
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/console/console.h"
#include "platform/console/consolestate.h"
#include "platform/console/keydecode.h"
#include "platform/console/terminal.h"
#include "platform/program/program.h"

namespace tandrel::platform {

namespace {

// Must run straight after the failed call, while errno is still its own; an interrupted wait goes
// back to the caller to try again.
Arrival failed() {
    if (errno == EINTR || errno == EAGAIN) {
        return Arrival::Interrupted;
    }
    program_halt(255);
}

/// The next decoded key, break or dropped bytes, waiting as long as needed.
KeyDecode next_decode(ConsoleState& con) {
    for (;;) {
        console_attend();
        if (!con.visible) {
            con.input.clear();  // keys typed while the screen cannot be seen
        }
        if (con.input.empty()) {
            if (con.ended) {
                program_halt(255);
            }
            console_receive(-1);
            continue;
        }
        KeyDecode decoded = decode_key(con.input, con.settled || con.ended, con.after_cr);
        if (decoded.kind != KeyDecode::NeedMore) {
            return decoded;
        }
        // A lone ESC may be the start of a sequence, so it asks for more; after 50 ms of silence
        // it is settled and decodes as KeyEsc. An interruption does not settle it, and the wait
        // starts anew.
        if (console_receive(EscapeWaitMs) == Arrival::Nothing) {
            con.settled = true;
        }
    }
}

}  // namespace

Arrival stdin_fetch(ConsoleState& con, int timeout_ms) {
    // A signal that wants the screen drawn again wakes the wait at once.
    pollfd in[2] = {{STDIN_FILENO, POLLIN, 0}, {terminal_wake_fd(), POLLIN, 0}};
    int ready = poll(in, in[1].fd >= 0 ? 2 : 1, timeout_ms);
    if (ready < 0) {
        return failed();
    }
    if (ready == 0) {
        return Arrival::Nothing;
    }
    if (in[1].fd >= 0 && (in[1].revents & POLLIN) != 0) {
        terminal_drain_wake();
        // Only the wake-up came: a read now could block with no key there.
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

Arrival console_receive(int timeout_ms) {
    ConsoleState& con = console_state();
    if (con.ended) {
        return Arrival::Nothing;
    }
    Arrival arrival = console_fetch(con, timeout_ms);
    if (arrival == Arrival::Bytes) {
        // New bytes may complete the sequence, so the earlier silence no longer counts.
        con.settled = false;
    }
    return arrival;
}

int con_readkey() {
    ConsoleState& con = console_state();
    if (con.scan >= 0) {
        return std::exchange(con.scan, -1);
    }
    for (;;) {
        KeyDecode decoded = next_decode(con);
        bool cr = con.input.front() == '\r';
        con.input.erase(0, decoded.used);
        // After CR the LF of a CR LF pair is dropped, and that drop clears the flag: CR LF LF
        // gives two ENTERs.
        con.after_cr = decoded.kind == KeyDecode::Key && cr;
        if (decoded.kind == KeyDecode::Break) {
            console_break();
        }
        if (decoded.kind != KeyDecode::Key) {
            continue;
        }
        if (decoded.extended) {
            con.scan = decoded.code;
            return KeyExtended;
        }
        return decoded.code;
    }
}

}  // namespace tandrel::platform
