#pragma once
// Tandrel on a pseudo-terminal of its own, run like a shell's job, the
// terminal's slave side kept open by the test so that its settings can be read
// at any time: for what only a terminal shows (raw mode, the settings back
// after every way out).

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <string>
#include <string_view>

#include "startchild.h"
#include "termsettings.h"

namespace ptytest {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// What runs on the terminal.
using PtyStart = ChildStart;

/// The program on its own pseudo-terminal, of 80 by 25 unless told.
class PtyProgram {
  public:
    explicit PtyProgram(const termios& mode, const PtyStart& start = {}, int columns = 80,
                        int rows = 25);
    ~PtyProgram();
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    pid_t pid() const { return child_.pid; }
    /// All output so far, as the terminal received it.
    const std::string& output() const { return output_; }

    /// Reads the output until it holds `text`.
    bool waitfor(std::string_view text, std::chrono::milliseconds timeout = 10s);
    /// Reads the output until `text` comes after the last text waited for
    /// this way, and moves past it; false (the output shown) on timeout.
    bool next(std::string_view text, std::chrono::milliseconds timeout = 10s);
    /// Reads the output until `test()` holds.
    template <typename Test>
    bool until(Test test, std::chrono::milliseconds timeout = 10s) {
        auto deadline = Clock::now() + timeout;
        while (!test()) {
            if (Clock::now() > deadline) {
                return false;
            }
            drain(5ms);
        }
        return true;
    }
    /// Sends keys; fails the test when the terminal does not take them all.
    void send(std::string_view keys);

    /// The dialogue as a Scenario speaks it, so that the same steps drive
    /// the program on a pipe and on a terminal: `next`, `send`, one key, and
    /// a typed line with the ENTER of a terminal.
    bool expect(std::string_view text, std::chrono::milliseconds timeout = 10s) {
        return next(text, timeout);
    }
    void keys(std::string_view bytes) { send(bytes); }
    void key(char k) { send(std::string_view(&k, 1)); }
    void line(std::string_view text) { send(std::string(text) + "\r"); }
    /// Sends keys as far as the terminal takes them; false when it did not
    /// take them all (the program has ended).
    bool offer(std::string_view keys);
    /// Reads what the program wrote within `wait`, and all that follows at
    /// once; true when there was something.
    bool drain(std::chrono::microseconds wait);
    /// Keys written to the terminal that the program has not read yet.
    int pending() const;

    /// The terminal gets a new size: the program is sent SIGWINCH.
    void resize(int columns, int rows);
    /// Writes to the terminal's screen as another program would (the shell
    /// while the program is stopped); it shows in the output.
    void shellwrite(std::string_view bytes);

    termios settings() const;
    /// Waits until the settings satisfy `test`.
    template <typename Test>
    bool settingsbecome(Test test, std::chrono::milliseconds timeout = 5s) {
        return until([&] { return test(settings()); }, timeout);
    }
    /// The process state letter of the program ('S' sleeping, 'T' stopped).
    char state() const;
    /// True once the program has ended (its wait status is then `waitstatus()`).
    bool ended();
    /// How the program ended (a wait status), or -1 on timeout.
    int waitstatus(std::chrono::milliseconds timeout = 10s);

  private:
    ChildProcess child_;
    int slave_ = -1;
    bool ended_ = false;
    int status_ = 0;
    std::string output_;
    std::size_t mark_ = 0;  // where `next` searches from
};

}  // namespace ptytest
