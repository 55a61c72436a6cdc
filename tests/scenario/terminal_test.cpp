// Tandrel on a pseudo-terminal of its own: raw mode while it runs, and the
// terminal's settings back as they were after every way out.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// The settings a fresh pseudo-terminal starts with (cooked mode).
termios freshsettings() {
    int master = -1;
    int slave = -1;
    termios mode{};
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
        tcgetattr(slave, &mode);
        close(master);
        close(slave);
    }
    return mode;
}

bool samesettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

bool cooked(const termios& mode) {
    return (mode.c_lflag & ICANON) != 0 && (mode.c_lflag & ECHO) != 0;
}

/// Runs the program in a process group of its own, in the foreground of the
/// terminal, below the session leader that forkpty makes: like a shell's
/// job, so that a stop signal really stops it. The leader passes on how the
/// program ended.
[[noreturn]] void runasjob(int pidpipe) {
    sigset_t ttou;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, nullptr);
    pid_t job = fork();
    if (job == 0) {
        setpgid(0, 0);
        tcsetpgrp(STDIN_FILENO, getpid());
        sigprocmask(SIG_UNBLOCK, &ttou, nullptr);
        execl(TANDREL_BIN, TANDREL_BIN, static_cast<char*>(nullptr));
        _exit(127);
    }
    setpgid(job, job);
    (void)!write(pidpipe, &job, sizeof job);
    int status = 0;
    while (waitpid(job, &status, 0) < 0) {
    }
    if (WIFSIGNALED(status)) {
        signal(WTERMSIG(status), SIG_DFL);
        sigprocmask(SIG_UNBLOCK, &ttou, nullptr);
        kill(getpid(), WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
}

/// The program on its own pseudo-terminal, the terminal's slave side kept
/// open here so that its settings can be read at any time.
class PtyProgram {
  public:
    explicit PtyProgram(const termios& mode) {
        int pidpipe[2];
        if (pipe(pidpipe) != 0) {
            return;
        }
        winsize size{25, 80, 0, 0};
        termios start = mode;
        leader_ = forkpty(&master_, nullptr, &start, &size);
        if (leader_ == 0) {
            close(pidpipe[0]);
            runasjob(pidpipe[1]);
        }
        close(pidpipe[1]);
        if (read(pidpipe[0], &program_, sizeof program_) != sizeof program_) {
            program_ = -1;
        }
        close(pidpipe[0]);
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    }
    ~PtyProgram() {
        if (leader_ > 0 && !ended_) {
            kill(program_, SIGKILL);
            waitpid(leader_, nullptr, 0);
        }
        close(slave_);
        close(master_);
    }
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    pid_t pid() const { return program_; }
    const std::string& output() const { return output_; }

    /// Reads the output until it holds `text`.
    bool waitfor(std::string_view text, std::chrono::milliseconds timeout = 10s) {
        auto deadline = Clock::now() + timeout;
        while (output_.find(text) == std::string::npos) {
            if (Clock::now() > deadline) {
                return false;
            }
            drain(20ms);
        }
        return true;
    }
    void send(std::string_view keys) const {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    termios settings() const {
        termios mode{};
        tcgetattr(slave_, &mode);
        return mode;
    }
    /// Waits until the settings satisfy `test`.
    template <typename Test>
    bool settingsbecome(Test test, std::chrono::milliseconds timeout = 5s) {
        auto deadline = Clock::now() + timeout;
        while (!test(settings())) {
            if (Clock::now() > deadline) {
                return false;
            }
            drain(10ms);
        }
        return true;
    }
    /// The process state letter of the program ('S' sleeping, 'T' stopped).
    char state() const {
        std::ifstream stat("/proc/" + std::to_string(program_) + "/stat");
        std::string line;
        std::getline(stat, line);
        std::size_t paren = line.rfind(')');
        return paren != std::string::npos && paren + 2 < line.size() ? line[paren + 2] : '?';
    }
    /// How the program ended (a wait status), or -1 on timeout.
    int waitstatus(std::chrono::milliseconds timeout = 10s) {
        auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            int status = 0;
            if (waitpid(leader_, &status, WNOHANG) == leader_) {
                ended_ = true;
                drain(0ms);
                return status;
            }
            drain(10ms);
        }
        return -1;
    }

  private:
    void drain(std::chrono::milliseconds wait) {
        pollfd in{master_, POLLIN, 0};
        if (poll(&in, 1, static_cast<int>(wait.count())) > 0) {
            char bytes[4096];
            ssize_t got = read(master_, bytes, sizeof bytes);
            if (got > 0) {
                output_.append(bytes, static_cast<std::size_t>(got));
            }
        }
    }

    int master_ = -1;
    int slave_ = -1;
    pid_t leader_ = -1;
    pid_t program_ = -1;
    bool ended_ = false;
    std::string output_;
};

bool exitedwith(int status, int code) {
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}
bool killedby(int status, int sig) {
    return WIFSIGNALED(status) && WTERMSIG(status) == sig;
}

struct WayOut {
    const char* name;
    void (*leave)(PtyProgram&);
    bool (*ended)(int status);
    const char* shown;  // text the way out writes last
};

TEST(Terminal, SettingsComeBackAfterEveryWayOut) {
    termios before = freshsettings();
    ASSERT_TRUE(cooked(before));
    std::vector<WayOut> ways = {
        {"menu key 3", [](PtyProgram& p) { p.send("3"); }, [](int s) { return exitedwith(s, 0); },
         "Thanks for using Tandrel!"},
        {"ESC", [](PtyProgram& p) { p.send("\x1b"); }, [](int s) { return exitedwith(s, 0); },
         "Thanks for using Tandrel!"},
        {"Ctrl+C", [](PtyProgram& p) { p.send("\x03"); }, [](int s) { return exitedwith(s, 255); },
         "^C"},
        {"SIGTERM", [](PtyProgram& p) { kill(p.pid(), SIGTERM); },
         [](int s) { return killedby(s, SIGTERM); }, ""},
        {"SIGHUP", [](PtyProgram& p) { kill(p.pid(), SIGHUP); },
         [](int s) { return killedby(s, SIGHUP); }, ""},
        {"SIGINT", [](PtyProgram& p) { kill(p.pid(), SIGINT); },
         [](int s) { return exitedwith(s, 255); }, "^C"},
    };
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.name);
        PtyProgram program(before);
        ASSERT_TRUE(program.waitfor("Make your choice: ")) << program.output();
        EXPECT_TRUE(program.settingsbecome([](const termios& t) { return !cooked(t); }));
        way.leave(program);
        int status = program.waitstatus();
        EXPECT_TRUE(way.ended(status)) << "wait status " << status;
        EXPECT_NE(program.output().find(way.shown), std::string::npos) << program.output();
        termios after = program.settings();
        EXPECT_TRUE(cooked(after));
        EXPECT_TRUE(samesettings(after, before));
    }
}

TEST(Terminal, StopLeavesRawModeAndContinueEntersItAgain) {
    termios before = freshsettings();
    PtyProgram program(before);
    ASSERT_TRUE(program.waitfor("Make your choice: ")) << program.output();
    EXPECT_TRUE(program.settingsbecome([](const termios& t) { return !cooked(t); }));
    kill(program.pid(), SIGTSTP);
    auto deadline = Clock::now() + 5s;
    while (program.state() != 'T' && Clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(program.state(), 'T');
    EXPECT_TRUE(samesettings(program.settings(), before));
    kill(program.pid(), SIGCONT);
    EXPECT_TRUE(program.settingsbecome([](const termios& t) { return !cooked(t); }));
    program.send("3");
    EXPECT_TRUE(exitedwith(program.waitstatus(), 0));
    EXPECT_TRUE(samesettings(program.settings(), before));
}

}  // namespace
