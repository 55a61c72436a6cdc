#pragma once
// The test executable as the child of a key storm, on a pipe (through the
// scenario harness) or on a pseudo-terminal of its own, and the one question
// the storm asks after every key: has the program gone back to reading keys,
// has it ended, or is it still busy?

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "drivetable.h"
#include "keys.h"
#include "pty_program.h"
#include "scenario.h"
#include "soak_world.h"

namespace soak {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// Where the program stands after a key.
enum class Stand { Reading, Ended, Busy };

/// True when process `pid` is blocked waiting for a key: in poll without a
/// time limit, the only wait of the program that has none. Every other state
/// (running, sleeping in a pause or a tone, polling for the rest of an escape
/// sequence) means it is still at work.
inline bool waitingforkeys(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    std::string fds, count, limit;
    if (!(in >> number >> fds >> count >> limit)) {
        return false;  // "running"
    }
#ifdef SYS_poll
    if (number == SYS_poll) {
        return limit == "0xffffffff" || limit == "0xffffffffffffffff";
    }
#endif
    return number == SYS_ppoll && limit == "0x0";
}

/// The bytes waiting in the pipe that is file `fd` of process `pid`, looked
/// at through a reading end of its own (which never reads).
inline int pipebytes(pid_t pid, int fd) {
    const std::string end = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
    const int own = ::open(end.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int count = 0;
    if (own < 0 || ::ioctl(own, FIONREAD, &count) != 0) {
        count = 0;
    }
    if (own >= 0) {
        ::close(own);
    }
    return count;
}

/// The program under a storm.
class Child {
  public:
    virtual ~Child() = default;
    /// Starts the program, its drive table already in place.
    virtual void start() = 0;
    /// Sends bytes as keys.
    virtual void send(std::string_view keys) = 0;
    /// Puts `table` in place of the drive table.
    virtual void drives(const DriveTable& table) = 0;
    /// Waits up to `limit` until the program reads keys again or ends.
    virtual Stand settle(Clock::duration limit) = 0;
    /// All output so far, escape sequences removed.
    virtual std::string plain() = 0;
    /// Ends the input the way the medium allows; the program must then end.
    virtual void endinput() = 0;
    /// The exit code once ended (128 + n for signal n).
    virtual int exitcode() = 0;
    /// What the medium must look like once the program has ended; empty when it does.
    virtual std::string leftover() { return ""; }
};

/// The program on a pipe, through the harness.
class PipeChild : public Child {
  public:
    explicit PipeChild(const fs::path& workdir) : s_(Scenario::withDrives(workdir)) {}

    void start() override {
        s_.start();
        pid_ = s_.pid();
    }

    void send(std::string_view keys) override { s_.keys(keys); }

    void drives(const DriveTable& table) override {
        for (const char letter : set_) {
            if (!table.contains(letter)) {
                s_.nodrive(letter);
            }
        }
        set_.clear();
        for (const auto& [letter, entry] : table) {
            s_.drive(letter, entry.dir, entry.capacity, entry.read_only);
            set_.push_back(letter);
        }
    }

    Stand settle(Clock::duration limit) override {
        const auto deadline = Clock::now() + limit;
        for (;;) {
            if (!s_.running()) {
                return Stand::Ended;
            }
            // A program woken by the key may still show the wait it was in:
            // only a wait with no key left in the pipe counts.
            if (waitingforkeys(pid_) && pipebytes(pid_, 0) == 0 && waitingforkeys(pid_)) {
                outputsettles();
                return Stand::Reading;
            }
            if (Clock::now() > deadline) {
                return Stand::Busy;
            }
            std::this_thread::sleep_for(100us);
        }
    }

    std::string plain() override { return s_.output(); }
    void endinput() override { s_.closeinput(); }
    int exitcode() override { return s_.exitcode(5s); }

  private:
    /// What the program wrote before it waited is read by the harness's own
    /// thread: waits until the pipe is empty and the output stays as it is.
    void outputsettles() {
        std::size_t size = s_.rawoutput().size();
        for (int still = 0; still < 2;) {
            std::this_thread::sleep_for(500us);
            const std::size_t now = s_.rawoutput().size();
            still = now == size && pipebytes(pid_, 1) == 0 ? still + 1 : 0;
            size = now;
        }
    }

    Scenario s_;
    pid_t pid_ = -1;
    std::vector<char> set_;
};

/// The program on a pseudo-terminal of its own; the slave side is kept open
/// there so that the terminal's settings can be read after the program ends.
class PtyChild : public Child {
  public:
    PtyChild(const fs::path& workdir, const termios& mode) : workdir_(workdir), mode_(mode) {}

    void start() override {
        program_ = std::make_unique<ptytest::PtyProgram>(
            mode_, ChildStart{TANDREL_TEST_BIN, workdir_, tablefile()});
    }

    void send(std::string_view keys) override {
        program_->offer(keys);  // refused once the program has ended: settle tells
    }

    void drives(const DriveTable& table) override { writedrivetable(tablefile(), table); }

    Stand settle(Clock::duration limit) override {
        const auto deadline = Clock::now() + limit;
        // Keys reach the program through the terminal's line discipline a
        // moment after they are written: only a wait seen twice, with no key
        // left for the program and no output coming, counts.
        int seen = 0;
        for (;;) {
            const bool output = program_->drain(200us);
            if (program_->ended()) {
                return Stand::Ended;
            }
            seen = !output && program_->pending() == 0 && waitingforkeys(program_->pid()) ? seen + 1
                                                                                          : 0;
            if (seen >= 3) {
                return Stand::Reading;
            }
            if (Clock::now() > deadline) {
                return Stand::Busy;
            }
        }
    }

    std::string plain() override {
        // Escape sequences hold no line end: the text up to the last one is final.
        const std::string& raw = program_->output();
        const auto end = raw.rfind('\n');
        if (end != std::string::npos && end + 1 > converted_) {
            plain_ += plaintext(std::string_view(raw).substr(converted_, end + 1 - converted_));
            converted_ = end + 1;
        }
        return plain_ + plaintext(std::string_view(raw).substr(converted_));
    }

    /// Closing the terminal would hang it up: Ctrl+C is its way to end.
    void endinput() override { send(keys::CtrlC); }

    int exitcode() override {
        const int status = program_->waitstatus(5s);
        return status < 0 ? -1 : exitcodeof(status);
    }

    /// The terminal must be back in the settings it had before the program.
    std::string leftover() override {
        return samesettings(program_->settings(), mode_)
                   ? ""
                   : "the terminal's settings were not restored";
    }

  private:
    fs::path tablefile() const { return tabledir_.path() / "drives"; }

    fs::path workdir_;
    termios mode_;
    TempDir tabledir_;
    std::unique_ptr<ptytest::PtyProgram> program_;
    std::string plain_;
    std::size_t converted_ = 0;
};

}  // namespace soak
