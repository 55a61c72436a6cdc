/*
 * Ends the program, either with a given exit code or after the report of a failed file operation.
 * iocheck lets code 0 pass and hands any other to runtime_error, which shows the report and then
 * goes through program_halt, so a failure does not return to the caller.
 */
#include <unistd.h>
#include <cstdio>
#include <string>

#include "platform/console/consolestate.h"
#include "platform/console/terminal.h"
#include "platform/dos/exitrestore.h"
#include "platform/program/program.h"

namespace tandrel::platform {

void program_halt(int exitcode) {
    // _exit runs no exit handlers and flushes no streams, so buffered output must be written out
    // here first or it is lost.
    std::fflush(nullptr);
    console_leave();
    exit_restore();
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
    console_show(console_bytes(report));
    program_halt(errorcode);
}

void iocheck(int errorcode, std::string_view operation, std::string_view file) {
    if (errorcode != 0) {
        runtime_error(errorcode, operation, file);
    }
}

}  // namespace tandrel::platform
