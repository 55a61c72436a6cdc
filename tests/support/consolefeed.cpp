#include "consolefeed.h"

#include <utility>

#include "platform/console/consolestate.h"

using namespace tandrel::platform;

namespace {

/// Where the console's keys come from and its output goes, in a test.
struct TestIo {
    bool active = false;            ///< keys from `keys` instead of standard input
    std::string keys;               ///< keys not yet received
    std::string* screen = nullptr;  ///< output, or nullptr for standard output
};

TestIo& test_io() {
    static TestIo io;
    return io;
}

}  // namespace

void con_use_test_io(std::string keys, std::string* screen) {
    TestIo& io = test_io();
    io.active = !keys.empty() || screen != nullptr;
    io.keys = std::move(keys);
    io.screen = screen;
    ConsoleState& con = console_state();
    con.terminal = con.terminal && !io.active;  // keys from a text are no terminal
    con.input.clear();
    con.settled = false;
    con.ended = false;
    con.after_cr = false;
    con.scan = -1;
}

// The console seam of the platform (platform/console/consolestate.h).

namespace tandrel::platform {

bool console_emit(std::string_view bytes) {
    TestIo& io = test_io();
    if (io.active && io.screen != nullptr) {
        io.screen->append(bytes);
        return true;
    }
    return stdout_emit(bytes);
}

/// Test keys all arrive at once; when none are left, input has ended.
Arrival console_fetch(ConsoleState& con, int timeout_ms) {
    TestIo& io = test_io();
    if (!io.active) {
        return stdin_fetch(con, timeout_ms);
    }
    if (io.keys.empty()) {
        con.ended = true;
        return Arrival::Nothing;
    }
    con.input += io.keys;
    io.keys.clear();
    return Arrival::Bytes;
}

}  // namespace tandrel::platform
