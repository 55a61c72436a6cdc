#pragma once
// The test executable as the child of a key storm, on a pipe (through the
// scenario harness) or on a pseudo-terminal of its own, and the one question
// the storm asks after every key: has the program gone back to reading keys,
// has it ended, or is it still busy?

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "scenario.h"
#include "soak_world.h"

extern char** environ;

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

/// The newest child process of the calling thread.
inline pid_t newestchild() {
    const auto tid = static_cast<long>(::syscall(SYS_gettid));
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/children");
    pid_t pid = -1;
    for (pid_t next; in >> next;) {
        pid = std::max(pid, next);
    }
    return pid;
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
        pid_ = newestchild();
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
            s_.drive(letter, entry.dir, entry.capacity, entry.readonly);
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

/// The settings of a terminal that matter for raw mode.
inline bool samesettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

/// The settings a fresh pseudo-terminal starts with (cooked mode).
inline termios freshsettings() {
    int master = -1;
    int slave = -1;
    termios mode{};
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
        ::tcgetattr(slave, &mode);
        ::close(master);
        ::close(slave);
    }
    return mode;
}

/// The program on a pseudo-terminal of its own; the slave side is kept open
/// here so that the terminal's settings can be read after the program ends.
class PtyChild : public Child {
  public:
    PtyChild(const fs::path& workdir, const termios& mode) : workdir_(workdir), mode_(mode) {}
    ~PtyChild() override {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (slave_ >= 0) {
            ::close(slave_);
        }
        if (master_ >= 0) {
            ::close(master_);
        }
    }
    PtyChild(const PtyChild&) = delete;
    PtyChild& operator=(const PtyChild&) = delete;

    void start() override {
        std::vector<std::string> env;
        for (char** var = environ; *var != nullptr; ++var) {
            const std::string_view text = *var;
            if (!text.starts_with("TERM=") && !text.starts_with("TANDREL_TEST_DRIVES=")) {
                env.emplace_back(text);
            }
        }
        env.emplace_back("TERM=xterm");
        env.push_back("TANDREL_TEST_DRIVES=" + tablefile().string());
        std::vector<char*> envp;
        for (auto& var : env) {
            envp.push_back(var.data());
        }
        envp.push_back(nullptr);
        std::string program = TANDREL_TEST_BIN;
        char* argv[] = {program.data(), nullptr};
        const std::string dir = workdir_.string();
        winsize size{25, 80, 0, 0};
        termios settings = mode_;
        pid_ = ::forkpty(&master_, nullptr, &settings, &size);
        if (pid_ == 0) {
            if (::chdir(dir.c_str()) == 0) {
                ::execve(argv[0], argv, envp.data());
            }
            ::_exit(127);
        }
        if (pid_ > 0) {
            ::fcntl(master_, F_SETFD, FD_CLOEXEC);
            slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
        }
    }

    void send(std::string_view keys) override {
        std::size_t done = 0;
        while (done < keys.size()) {
            const ssize_t n = ::write(master_, keys.data() + done, keys.size() - done);
            if (n <= 0) {
                return;  // the program has ended: settle tells
            }
            done += static_cast<std::size_t>(n);
        }
    }

    void drives(const DriveTable& table) override {
        std::ostringstream text;
        for (const auto& [letter, entry] : table) {
            text << letter << '\t' << entry.dir.string() << '\t' << entry.capacity << '\t'
                 << (entry.readonly ? 1 : 0) << '\n';
        }
        // Written aside and renamed, so that the program never reads half a table.
        tabledir_.file("drives.new", text.str());
        fs::rename(tabledir_.path() / "drives.new", tablefile());
    }

    Stand settle(Clock::duration limit) override {
        const auto deadline = Clock::now() + limit;
        // Keys reach the program through the terminal's line discipline a
        // moment after they are written: only a wait seen twice, with no key
        // left for the program and no output coming, counts.
        int seen = 0;
        for (;;) {
            const bool output = drain(200us);
            if (reap()) {
                return Stand::Ended;
            }
            seen = !output && pending() == 0 && waitingforkeys(pid_) ? seen + 1 : 0;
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
        const auto end = raw_.rfind('\n');
        if (end != std::string::npos && end + 1 > converted_) {
            plain_ += plaintext(std::string_view(raw_).substr(converted_, end + 1 - converted_));
            converted_ = end + 1;
        }
        return plain_ + plaintext(std::string_view(raw_).substr(converted_));
    }

    /// Closing the terminal would hang it up: Ctrl+C is its way to end.
    void endinput() override { send("\x03"); }

    int exitcode() override {
        const auto deadline = Clock::now() + 5s;
        while (!reap() && Clock::now() < deadline) {
            drain(1ms);
        }
        if (!ended_) {
            return -1;
        }
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
    }

    /// The terminal must be back in the settings it had before the program.
    std::string leftover() override {
        termios now{};
        if (::tcgetattr(slave_, &now) != 0) {
            return "cannot read the terminal's settings";
        }
        return samesettings(now, mode_) ? "" : "the terminal's settings were not restored";
    }

  private:
    fs::path tablefile() const { return tabledir_.path() / "drives"; }

    /// Reads what the program wrote within `wait`; true when there was something.
    bool drain(std::chrono::microseconds wait) {
        pollfd in{master_, POLLIN, 0};
        bool got = false;
        auto timeout = static_cast<int>(std::max<long>(1, wait.count() / 1000));
        while (::poll(&in, 1, timeout) > 0 && (in.revents & POLLIN) != 0) {
            char bytes[4096];
            const ssize_t n = ::read(master_, bytes, sizeof bytes);
            if (n <= 0) {
                break;
            }
            raw_.append(bytes, static_cast<std::size_t>(n));
            got = true;
            timeout = 0;
        }
        return got;
    }

    /// Keys written to the terminal that the program has not read yet.
    int pending() const {
        int count = 0;
        return ::ioctl(slave_, FIONREAD, &count) == 0 ? count : -1;
    }

    bool reap() {
        if (!ended_ && pid_ > 0 && ::waitpid(pid_, &status_, WNOHANG) == pid_) {
            ended_ = true;
        }
        return ended_ || pid_ <= 0;
    }

    fs::path workdir_;
    termios mode_;
    TempDir tabledir_;
    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
    std::string raw_;
    std::string plain_;
    std::size_t converted_ = 0;
};

}  // namespace soak
