#include <unistd.h>
#include <cstdio>
#include <string>

#include "platform/consolestate.h"
#include "platform/exitrestore.h"
#include "platform/platform.h"
#include "platform/terminal.h"

namespace tandrel::platform {

void program_halt(int exitcode) {
    std::fflush(nullptr);
    consoleleave();
    exitrestore();
    terminal_end();
    _exit(exitcode);
}

void runtime_error(int errorcode, std::string_view operation, std::string_view file) {
    std::string report = "Runtime error " + std::to_string(errorcode) + " in ";
    report += operation;
    report += " of ";
    report += file;
    report += '\n';
    // A console that cannot take the report must not change the exit code.
    consoleshow(consolebytes(report));
    program_halt(errorcode);
}

}  // namespace tandrel::platform
