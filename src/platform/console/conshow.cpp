/*
 * Writes bytes to the console and keeps the screen record in step with them. consoleshow first
 * erases a standing status line, then feeds the record, and writes only while the window can show
 * it; consolebackspace works out where the characters stand from that same record.
 */
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/console/console.h"
#include "platform/console/consolestate.h"
#include "platform/console/terminal.h"
#include "platform/program/program.h"

namespace tandrel::platform {

bool consoleclearstatus() {
    ConsoleState& con = consolestate();
    if (!con.status) {
        return true;
    }
    con.status = false;
    // Unmarked only once it is erased, so that a signal in between erases it.
    const bool erased = consoleemit("\r\x1b[K");
    terminal_status(false);
    return erased;
}

bool consoleshow(std::string_view bytes) {
    ConsoleState& con = consolestate();
    if (!consoleclearstatus()) {
        return false;
    }
    if (!con.terminal || !con.screen) {
        return consoleemit(bytes);
    }
    // Fed even while the window is too small, so that a later redraw has this text; such a call
    // succeeds without writing.
    const std::string shown = screenfeed(con.record, bytes);
    return !con.visible || consoleemit(shown);
}

void consolefailed() {
    // Kept before the report is built, which may change errno.
    const int err = errno;
    std::string report = "Runtime error 101 in write of standard output";
    if (err != 0) {
        report += std::string(" (") + std::strerror(err) + ")";
    }
    report += '\n';
    (void)!write(STDERR_FILENO, report.data(), report.size());
    program_halt(ErrDiskWrite);
}

void consolebackspace(int columns) {
    ConsoleState& con = consolestate();
    if (!con.terminal || !con.screen) {
        for (int i = 0; i < columns; ++i) {
            con_write("\b \b");
        }
        return;
    }
    // The record knows where the characters stand, also when the line
    // went on to the next row.
    const ScreenBuffer& record = con.record;
    // With the cursor at column 1 of row 5, wiping 2 columns gives -1, which becomes column 79 of
    // row 4.
    int column = record.column + (record.pendingwrap ? 1 : 0) - columns;
    int row = record.row;
    if (column < 1) {
        column += ScreenBuffer::Columns;
        --row;
    }
    if (row < 1 || columns == 0) {
        return;
    }
    const std::string at = "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
    con_write(at + std::string(static_cast<std::size_t>(columns), ' ') + at);
}

}  // namespace tandrel::platform
