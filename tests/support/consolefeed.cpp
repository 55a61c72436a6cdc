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

TestIo& testio() {
    static TestIo io;
    return io;
}

}  // namespace

void con_use_test_io(std::string keys, std::string* screen) {
    TestIo& io = testio();
    io.active = !keys.empty() || screen != nullptr;
    io.keys = std::move(keys);
    io.screen = screen;
    ConsoleState& con = consolestate();
    con.terminal = con.terminal && !io.active;  // keys from a text are no terminal
    con.input.clear();
    con.settled = false;
    con.ended = false;
    con.aftercr = false;
    con.scan = -1;
}

// The console seam of the platform (platform/console/consolestate.h).

namespace tandrel::platform {

bool consoleemit(std::string_view bytes) {
    TestIo& io = testio();
    if (io.active && io.screen != nullptr) {
        io.screen->append(bytes);
        return true;
    }
    return stdoutemit(bytes);
}

/// Test keys all arrive at once; when none are left, input has ended.
Arrival consolefetch(ConsoleState& con, int timeoutms) {
    TestIo& io = testio();
    if (!io.active) {
        return stdinfetch(con, timeoutms);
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
