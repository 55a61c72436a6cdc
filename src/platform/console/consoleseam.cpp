#include "platform/console/consolestate.h"

// Nothing else may live in this file: a test executable replaces it whole.

namespace tandrel::platform {

bool console_emit(std::string_view bytes) {
    return stdout_emit(bytes);
}

Arrival console_fetch(ConsoleState& con, int timeout_ms) {
    return stdin_fetch(con, timeout_ms);
}

}  // namespace tandrel::platform
