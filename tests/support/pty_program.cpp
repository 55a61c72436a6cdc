// The program on a pseudo-terminal, its output read as it comes.
#include "pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

namespace ptytest {

PtyProgram::PtyProgram(const termios& mode, const PtyStart& start, int columns, int rows)
    : child_(startonterminal(start, mode, columns, rows)) {
    // A negative output means that there is no terminal to open. O_NOCTTY keeps the slave from
    // becoming the test's own controlling terminal.
    if (child_.output >= 0) {
        slave_ = ::open(::ptsname(child_.output), O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
}

PtyProgram::~PtyProgram() {
    // Once `ended` has reaped the child, its number may belong to another process, so it is
    // neither signalled nor waited for again. A child still running is killed first, or the wait
    // could block for good.
    if (child_.waited > 0 && !ended_) {
        if (child_.pid > 0) {
            ::kill(child_.pid, SIGKILL);
        }
        ::waitpid(child_.waited, nullptr, 0);
    }
    if (slave_ >= 0) {
        ::close(slave_);
    }
    if (child_.output >= 0) {
        ::close(child_.output);
    }
}

// Searches all output from the start, so text that came earlier satisfies it at once; `next` is
// the one that moves on.
bool PtyProgram::waitfor(std::string_view text, std::chrono::milliseconds timeout) {
    return until([&] { return output_.find(text) != std::string::npos; }, timeout);
}

bool PtyProgram::next(std::string_view text, std::chrono::milliseconds timeout) {
    std::size_t at = std::string::npos;
    const bool found = until(
        [&] {
            // Each poll searches again from `mark_`, so a text that arrives in two reads is still
            // found. With "ok ok" in the output, the first call for "ok" leaves the mark at 2, and
            // the second finds it at 3 and leaves 5. On a timeout the mark stays where it was.
            at = output_.find(text, mark_);
            return at != std::string::npos;
        },
        timeout);
    if (found) {
        mark_ = at + text.size();
    } else {
        ADD_FAILURE() << "no \"" << text << "\" in the output after byte " << mark_ << ":\n"
                      << output_.substr(mark_);
    }
    return found;
}

void PtyProgram::resize(int columns, int rows) {
    // winsize takes the rows first, the reverse of this method's parameters; the two zeros are the
    // size in pixels.
    const winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0,
                       0};
    EXPECT_EQ(::ioctl(child_.output, TIOCSWINSZ, &size), 0);
}

void PtyProgram::shellwrite(std::string_view bytes) {
    EXPECT_EQ(::write(slave_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

void PtyProgram::send(std::string_view keys) {
    EXPECT_TRUE(offer(keys)) << "the terminal did not take the keys";
}

bool PtyProgram::offer(std::string_view keys) {
    std::size_t done = 0;
    // A write may take only part of the keys, so the rest is offered again until all are taken or
    // a write fails.
    while (done < keys.size()) {
        const ssize_t n = ::write(child_.input, keys.data() + done, keys.size() - done);
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool PtyProgram::drain(std::chrono::microseconds wait) {
    pollfd in{child_.output, POLLIN, 0};
    bool got = false;
    // poll counts in milliseconds: 10ms gives 10, 500us is rounded up to 1 so that it does not
    // become a mere look, and 0us stays 0.
    auto timeout = static_cast<int>(std::max<long>(wait.count() > 0 ? 1 : 0, wait.count() / 1000));
    while (::poll(&in, 1, timeout) > 0 && (in.revents & POLLIN) != 0) {
        char bytes[4096];
        const ssize_t n = ::read(child_.output, bytes, sizeof bytes);
        if (n <= 0) {
            break;
        }
        output_.append(bytes, static_cast<std::size_t>(n));
        got = true;
        // Only the first poll waits. What has already arrived after that is read without delay,
        // and the loop ends once nothing is there.
        timeout = 0;
    }
    return got;
}

int PtyProgram::pending() const {
    int count = 0;
    return ::ioctl(slave_, FIONREAD, &count) == 0 ? count : -1;
}

termios PtyProgram::settings() const {
    termios mode{};
    ::tcgetattr(slave_, &mode);
    return mode;
}

char PtyProgram::state() const {
    std::ifstream stat("/proc/" + std::to_string(child_.pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::size_t paren = line.rfind(')');
    // The state letter stands two characters after the last ')', as the name before it may hold
    // parentheses too; '?' when the process has no readable stat.
    return paren != std::string::npos && paren + 2 < line.size() ? line[paren + 2] : '?';
}

bool PtyProgram::ended() {
    // WNOHANG makes this a look, not a wait. The status can be fetched only once, so `ended_`
    // keeps later calls from asking again.
    if (!ended_ && child_.waited > 0 &&
        ::waitpid(child_.waited, &status_, WNOHANG) == child_.waited) {
        ended_ = true;
        // Output written just before the end may still sit in the terminal; it is read here so
        // that `output_` is complete once this gives true.
        while (drain(0us)) {
        }
    }
    return ended_ || child_.waited <= 0;
}

int PtyProgram::waitstatus(std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        if (ended()) {
            // A program that never started counts as ended too, but has no status, hence -1.
            return ended_ ? status_ : -1;
        }
        if (Clock::now() >= deadline) {
            return -1;
        }
        // Reading while waiting also keeps the program from blocking on a terminal whose buffer is
        // full, which would stop it from ever ending.
        drain(10ms);
    }
}

}  // namespace ptytest
