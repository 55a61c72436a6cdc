#include <string>

#include "shell/platform.h"
#include "shell/platform/consolestate.h"

void con_status(std::string_view text) {
    consolecheckbreak();
    const ConsoleState& con = consolestate();
    if (!con.terminal || con.testio) {
        return;
    }
    std::string bytes = "\r\x1b[K";  // back to column 1, line cleared
    bytes += consolebytes(text);
    if (!text.empty()) {
        bytes += '\r';  // the cursor stays at the start of the line
    }
    if (!consoleemit(bytes)) {
        program_halt(ErrDiskWrite);
    }
}
