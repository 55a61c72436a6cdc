#include "runprogram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

struct Pipe {
    int fd[2] = {-1, -1};
};

[[noreturn]] void child(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                        const Pipe& in, const Pipe& out, const Pipe& err) {
    dup2(in.fd[0], STDIN_FILENO);
    dup2(out.fd[1], STDOUT_FILENO);
    dup2(err.fd[1], STDERR_FILENO);
    for (const Pipe* p : {&in, &out, &err}) {
        close(p->fd[0]);
        close(p->fd[1]);
    }
    signal(SIGPIPE, SIG_DFL);
    if (chdir(dir.c_str()) != 0) {
        _exit(127);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
}

/// Feeds the input and collects both outputs until they end or time is up.
bool exchange(int infd, std::string_view input, int outfd, int errfd, ProgramRun& run) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    std::size_t sent = 0;
    if (input.empty()) {
        close(infd);
        infd = -1;
    }
    char buffer[65536];
    while (outfd >= 0 || errfd >= 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        pollfd fds[3] = {{outfd, POLLIN, 0}, {errfd, POLLIN, 0}, {infd, POLLOUT, 0}};
        if (poll(fds, 3, 100) < 0 && errno != EINTR) {
            return false;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP)) != 0) {
                const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
                } else {
                    close(fds[i].fd);
                    (i == 0 ? outfd : errfd) = -1;
                }
            }
        }
        if (infd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const ssize_t n = write(infd, input.data() + sent, input.size() - sent);
            sent += n > 0 ? static_cast<std::size_t>(n) : input.size();
            if (sent >= input.size()) {
                close(infd);
                infd = -1;
            }
        }
    }
    if (infd >= 0) {
        close(infd);
    }
    return true;
}

}  // namespace

ProgramRun runprogram(const std::vector<std::string>& argv, const std::filesystem::path& workdir,
                      std::string_view input) {
    ProgramRun run;
    Pipe in, out, err;
    if (pipe2(in.fd, O_CLOEXEC) != 0 || pipe2(out.fd, O_CLOEXEC) != 0 ||
        pipe2(err.fd, O_CLOEXEC) != 0) {
        return run;
    }
    signal(SIGPIPE, SIG_IGN);
    const pid_t pid = fork();
    if (pid == 0) {
        child(argv, workdir, in, out, err);
    }
    close(in.fd[0]);
    close(out.fd[1]);
    close(err.fd[1]);
    if (pid < 0) {
        close(in.fd[1]);
        close(out.fd[0]);
        close(err.fd[0]);
        return run;
    }
    if (!exchange(in.fd[1], input, out.fd[0], err.fd[0], run)) {
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitcode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

ProgramRun runtandrel(const std::vector<std::string>& args, const std::filesystem::path& workdir,
                      std::string_view input) {
    std::vector<std::string> argv{TANDREL_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    return runprogram(argv, workdir, input);
}

ProgramRun runshell(const std::string& command, const std::filesystem::path& workdir) {
    return runprogram({"/bin/sh", "-c", command}, workdir);
}
