#pragma once
// Tandrel on a pseudo-terminal of its own, run like a shell's job, the
// terminal's slave side kept open by the test so that its settings can be read
// at any time: for what only a terminal shows (raw mode, the settings back
// after every way out).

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
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace ptytest {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// The settings a fresh pseudo-terminal starts with (cooked mode).
inline termios freshsettings() {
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

inline bool samesettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

inline bool cooked(const termios& mode) {
    return (mode.c_lflag & ICANON) != 0 && (mode.c_lflag & ECHO) != 0;
}

inline bool exitedwith(int status, int code) {
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}
inline bool killedby(int status, int sig) {
    return WIFSIGNALED(status) && WTERMSIG(status) == sig;
}

/// What runs on the terminal: the program, where it starts, and (for the test
/// executable) the file of its drive table.
struct PtyStart {
    std::string program = TANDREL_BIN;
    std::string workdir;     ///< empty: the test's own working directory
    std::string drivetable;  ///< the file TANDREL_TEST_DRIVES names; empty: none
};

/// Pointers to the strings, ended by a null pointer, as execve takes them.
inline std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> list;
    for (auto& s : strings) {
        list.push_back(s.data());
    }
    list.push_back(nullptr);
    return list;
}

/// Runs the program in a process group of its own, in the foreground of the
/// terminal, below the session leader that forkpty makes: like a shell's
/// job, so that a stop signal really stops it. The leader passes on how the
/// program ended. Only async-signal-safe calls: the test may run threads.
[[noreturn]] inline void runasjob(int pidpipe, const char* workdir, char* const* argv,
                                  char* const* envp) {
    sigset_t ttou;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, nullptr);
    pid_t job = fork();
    if (job == 0) {
        setpgid(0, 0);
        tcsetpgrp(STDIN_FILENO, getpid());
        sigprocmask(SIG_UNBLOCK, &ttou, nullptr);
        if (*workdir == '\0' || chdir(workdir) == 0) {
            execve(argv[0], argv, envp);
        }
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

/// The program on its own pseudo-terminal of 80 by 25.
class PtyProgram {
  public:
    explicit PtyProgram(const termios& mode, const PtyStart& start = {}) {
        std::vector<std::string> args{start.program};
        std::vector<std::string> env;
        for (char** var = environ; *var != nullptr; ++var) {
            if (!std::string_view(*var).starts_with("TANDREL_TEST_DRIVES=")) {
                env.emplace_back(*var);
            }
        }
        if (!start.drivetable.empty()) {
            env.push_back("TANDREL_TEST_DRIVES=" + start.drivetable);
        }
        const std::vector<char*> argv = pointers(args);
        const std::vector<char*> envp = pointers(env);
        int pidpipe[2];
        if (pipe(pidpipe) != 0) {
            return;
        }
        winsize size{25, 80, 0, 0};
        termios first = mode;
        leader_ = forkpty(&master_, nullptr, &first, &size);
        if (leader_ == 0) {
            close(pidpipe[0]);
            runasjob(pidpipe[1], start.workdir.c_str(), argv.data(), envp.data());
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
    /// All output so far, as the terminal received it.
    const std::string& output() const { return output_; }

    /// Reads the output until it holds `text`.
    bool waitfor(std::string_view text, std::chrono::milliseconds timeout = 10s) {
        return until([&] { return output_.find(text) != std::string::npos; }, timeout);
    }
    /// Reads the output until `text` comes after the last text waited for
    /// this way, and moves past it; false (the output shown) on timeout.
    bool next(std::string_view text, std::chrono::milliseconds timeout = 10s) {
        std::size_t at = std::string::npos;
        const bool found = until(
            [&] {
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
        return until([&] { return test(settings()); }, timeout);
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
                while (drain(0ms)) {
                }
                return status;
            }
            drain(10ms);
        }
        return -1;
    }

  private:
    /// Reads what the program wrote within `wait`; false when nothing came.
    bool drain(std::chrono::milliseconds wait) {
        pollfd in{master_, POLLIN, 0};
        if (poll(&in, 1, static_cast<int>(wait.count())) <= 0) {
            return false;
        }
        char bytes[4096];
        ssize_t got = read(master_, bytes, sizeof bytes);
        if (got <= 0) {
            return false;
        }
        output_.append(bytes, static_cast<std::size_t>(got));
        return true;
    }

    int master_ = -1;
    int slave_ = -1;
    pid_t leader_ = -1;
    pid_t program_ = -1;
    bool ended_ = false;
    std::string output_;
    std::size_t mark_ = 0;  // where `next` searches from
};

}  // namespace ptytest
