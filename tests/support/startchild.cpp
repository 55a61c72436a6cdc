// Programs of the tests as child processes. Between fork and execve the child
// makes only async-signal-safe calls: the test may run threads.
#include "startchild.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "childenvironment.h"

namespace {

/// A broken pipe to a child that has ended is an answer, not a reason to die.
void ignoresigpipe() {
    static const bool ignored = [] {
        struct sigaction action {};
        action.sa_handler = SIG_IGN;
        ::sigemptyset(&action.sa_mask);
        return ::sigaction(SIGPIPE, &action, nullptr) == 0;
    }();
    (void)ignored;
}

/// Pointers to the strings, ended by a null pointer, as execve takes them.
std::vector<char*> argvector(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

/// The program's name and then its arguments.
std::vector<std::string> withprogram(const ChildStart& start) {
    std::vector<std::string> args{start.program};
    args.insert(args.end(), start.args.begin(), start.args.end());
    return args;
}

/// The child's environment: the tests' own, and what `start` adds.
std::vector<std::string> withenvironment(const ChildStart& start) {
    std::vector<std::string> env = childenvironment(start.drivetable.string());
    env.insert(env.end(), start.environment.begin(), start.environment.end());
    return env;
}

/// Fills the pipe whose writing end is `fd` with exactly ErrorsHeldBytes
/// bytes, its whole capacity; false when it cannot be made so.
bool fillpipe(int fd) {
    if (::fcntl(fd, F_SETPIPE_SZ, static_cast<int>(ErrorsHeldBytes)) !=
        static_cast<int>(ErrorsHeldBytes)) {
        return false;
    }
    const std::string filling(ErrorsHeldBytes, '.');
    return ::write(fd, filling.data(), filling.size()) == static_cast<ssize_t>(filling.size());
}

/// What the child needs, made before the fork.
struct Exec {
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::vector<char*> argv;
    std::vector<char*> envp;
    std::string dir;
    std::string failure;

    explicit Exec(const ChildStart& start)
        : args(withprogram(start)),
          env(withenvironment(start)),
          argv(argvector(args)),
          envp(argvector(env)),
          dir(start.workdir.string()),
          failure("cannot start " + start.program + " in " + dir + "\n") {}
};

/// In the forked child: signals as a fresh program has them (the test ignores
/// SIGPIPE), the working directory, then the program.
[[noreturn]] void execprogram(const Exec& exec) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGPIPE, &action, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (exec.dir.empty() || ::chdir(exec.dir.c_str()) == 0) {
        ::execve(exec.argv[0], exec.argv.data(), exec.envp.data());
    }
    ssize_t written = ::write(STDERR_FILENO, exec.failure.data(), exec.failure.size());
    (void)written;
    ::_exit(127);
}

/// In the session leader on the terminal: starts the program as the
/// terminal's foreground job, tells its process id through `pidpipe`, and
/// ends as the program ended.
[[noreturn]] void runasjob(int pidpipe, const Exec& exec) {
    sigset_t ttou;
    ::sigemptyset(&ttou);
    ::sigaddset(&ttou, SIGTTOU);
    ::sigprocmask(SIG_BLOCK, &ttou, nullptr);
    const pid_t job = ::fork();
    if (job == 0) {
        ::setpgid(0, 0);
        ::tcsetpgrp(STDIN_FILENO, ::getpid());
        execprogram(exec);
    }
    ::setpgid(job, job);
    (void)!::write(pidpipe, &job, sizeof job);
    int status = 0;
    while (::waitpid(job, &status, 0) < 0) {
    }
    if (WIFSIGNALED(status)) {
        ::signal(WTERMSIG(status), SIG_DFL);
        ::sigprocmask(SIG_UNBLOCK, &ttou, nullptr);
        ::kill(::getpid(), WTERMSIG(status));
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
}

}  // namespace

ChildProcess startonpipes(const ChildStart& start) {
    ignoresigpipe();
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    const auto closeall = [&] {
        for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    };
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 ||
        (start.errorsapart && ::pipe2(err, O_CLOEXEC) != 0)) {
        ADD_FAILURE() << "cannot make pipes: " << std::strerror(errno);
        closeall();
        return {};
    }
    if (start.errorsheld && !fillpipe(err[1])) {
        ADD_FAILURE() << "cannot fill the pipe of standard error: " << std::strerror(errno);
        closeall();
        return {};
    }
    const Exec exec(start);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);  // a group of its own, so that killing it takes all it started
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(start.errorsapart ? err[1] : out[1], STDERR_FILENO);
        execprogram(exec);
    }
    if (pid < 0) {
        ADD_FAILURE() << "cannot fork: " << std::strerror(errno);
        closeall();
        return {};
    }
    ::setpgid(pid, pid);  // as the child does, so that the group exists at once
    for (int* end : {&in[0], &out[1], &err[1]}) {
        if (*end >= 0) {
            ::close(*end);
        }
    }
    return {pid, pid, in[1], out[0], err[0]};
}

ChildProcess startonterminal(const ChildStart& start, const termios& mode, int columns, int rows) {
    ignoresigpipe();
    int pidpipe[2];
    if (::pipe2(pidpipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "cannot make a pipe: " << std::strerror(errno);
        return {};
    }
    const Exec exec(start);
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    termios first = mode;
    int master = -1;
    const pid_t leader = ::forkpty(&master, nullptr, &first, &size);
    if (leader == 0) {
        runasjob(pidpipe[1], exec);
    }
    ::close(pidpipe[1]);
    ChildProcess child;
    if (leader < 0) {
        ADD_FAILURE() << "cannot start a pseudo-terminal: " << std::strerror(errno);
    } else if (::read(pidpipe[0], &child.pid, sizeof child.pid) != sizeof child.pid) {
        ADD_FAILURE() << "the program did not start on its terminal";
        child.pid = -1;
    }
    ::close(pidpipe[0]);
    if (leader < 0) {
        return {};
    }
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    child.waited = leader;
    child.input = master;
    child.output = master;
    return child;
}

int exitcodeof(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

bool exitedwith(int status, int code) {
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

bool killedby(int status, int sig) {
    return WIFSIGNALED(status) && WTERMSIG(status) == sig;
}
