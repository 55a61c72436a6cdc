/*
 * Hands a nonzero code to runtime_error, which never returns; zero simply returns.
 */
#include "platform/program/program.h"

namespace tandrel::platform {

void iocheck(int errorcode, std::string_view operation, std::string_view file) {
    if (errorcode != 0) {
        runtime_error(errorcode, operation, file);
    }
}

}  // namespace tandrel::platform
