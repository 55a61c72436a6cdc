#include "platform/console/consolestate.h"

// Nothing else may live in this file: a test executable replaces it whole.

namespace tandrel::platform {

bool consoleemit(std::string_view bytes) {
    return stdoutemit(bytes);
}

Arrival consolefetch(ConsoleState& con, int timeoutms) {
    return stdinfetch(con, timeoutms);
}

}  // namespace tandrel::platform
