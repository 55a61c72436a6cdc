/*
 * Carries text to standard output. con_writeln and con_writenum end in con_write, which attends to
 * breaks and redraws, turns the text into the host's bytes and hands them to console_show; that
 * erases the status line, updates the record and emits. A failed emit comes back as false to
 * con_write, which ends the program through console_failed.
 */
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/console/console.h"
#include "platform/console/consolestate.h"
#include "platform/console/terminal.h"
#include "platform/program/program.h"

namespace tandrel::platform {

namespace {

/// Waits until standard output takes more (it was made non-blocking).
void wait_writable() {
    pollfd out{STDOUT_FILENO, POLLOUT, 0};
    poll(&out, 1, -1);
}

}  // namespace

std::string console_bytes(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (char c : text) {
        // Byte 248 cannot occur in valid UTF-8, so text already in UTF-8 passes unchanged.
        if (static_cast<unsigned char>(c) == 248) {
            bytes += "\xC2\xB0";
        } else {
            bytes += c;
        }
    }
    return bytes;
}

bool stdout_emit(std::string_view bytes) {
    while (!bytes.empty()) {
        // A write may take only a part: of 100 bytes, 60 taken leave 40 for the next round. A full
        // output is waited for, and an interrupted write is simply repeated.
        ssize_t done = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (done > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(done));
        } else if (done < 0 && errno == EAGAIN) {
            wait_writable();
        } else if (done == 0 || errno != EINTR) {
            return false;
        }
    }
    return true;
}

bool console_clear_status() {
    ConsoleState& con = console_state();
    if (!con.status) {
        return true;
    }
    // Cleared first, so that a failed erase is not tried again by console_leave.
    con.status = false;
    // Unmarked only once it is erased, so that a signal in between erases it.
    const bool erased = console_emit("\r\x1b[K");
    terminal_status(StatusLine::Erased);
    return erased;
}

bool console_show(std::string_view bytes) {
    ConsoleState& con = console_state();
    if (!console_clear_status()) {
        return false;
    }
    if (!con.terminal || !con.screen) {
        return console_emit(bytes);
    }
    const std::string shown = screen_feed(con.record, bytes);
    // A hidden screen counts as success: the text waits in the record for the redraw.
    return !con.visible || console_emit(shown);
}

void console_failed() {
    const int err = errno;
    std::string report = "Runtime error 101 in write of standard output";
    if (err != 0) {
        report += std::string(" (") + std::strerror(err) + ")";
    }
    report += '\n';
    (void)!write(STDERR_FILENO, report.data(), report.size());
    program_halt(ErrDiskWrite);
}

void console_backspace(int columns) {
    ConsoleState& con = console_state();
    if (!con.terminal || !con.screen) {
        for (int i = 0; i < columns; ++i) {
            con_write("\b \b");
        }
        return;
    }
    // The record knows where the characters stand, also when the line
    // went on to the next row.
    const ScreenBuffer& record = con.record;
    // With a pending wrap the cursor still stands on the last column written: 80 + 1 - 1 wipes
    // column 80, not 79.
    int column = record.column + (record.pending_wrap ? 1 : 0) - columns;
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

void con_write(std::string_view text) {
    // Comes before the text is recorded, so that a redraw here does not already hold it and show
    // it twice.
    console_attend();
    if (!console_show(console_bytes(text))) {
        console_failed();
    }
}

void con_writeln(std::string_view text) {
    std::string line(text);
    line += '\n';
    con_write(line);
}

void con_writenum(std::int64_t number) {
    con_write(std::to_string(number));
}

}  // namespace tandrel::platform
