// Programs run to their end, as a script runs them.
#include "runprogram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "startchild.h"

namespace {

/// Feeds the input and collects both outputs until they end or time is up.
bool exchange(int infd, std::string_view input, int outfd, int errfd, ProgramRun& run) {
    // The limit covers the whole exchange, and the loop ends when both outputs are closed, not
    // when the child exits: a grandchild that holds a pipe open keeps it going.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    std::size_t sent = 0;
    // With nothing to send the pipe is closed at once, so that a child reading its input sees the
    // end of it.
    if (input.empty()) {
        close(infd);
        infd = -1;
    }
    char buffer[65536];
    while (outfd >= 0 || errfd >= 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // All three pipes are served together, since a child blocked on a full output would stop
        // reading its input. poll skips negative descriptors, so a closed pipe keeps its place in
        // the array as -1.
        pollfd fds[3] = {{outfd, POLLIN, 0}, {errfd, POLLIN, 0}, {infd, POLLOUT, 0}};
        // Waking every 100 ms lets the deadline be checked even when the child is silent. After an
        // interrupted poll the revents are still 0, so the round does nothing.
        if (poll(fds, 3, 100) < 0 && errno != EINTR) {
            return false;
        }
        for (int i = 0; i < 2; ++i) {
            // A hangup can come with data still in the pipe, so it is read until read gives 0, and
            // only then closed.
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
            // A failed write counts the input as wholly sent, which closes the pipe below while
            // the outputs are still collected.
            sent += n > 0 ? static_cast<std::size_t>(n) : input.size();
            if (sent >= input.size()) {
                close(infd);
                infd = -1;
            }
        }
    }
    // The child may close both outputs without having read all its input.
    if (infd >= 0) {
        close(infd);
    }
    return true;
}

/// Runs what `start` names to its end with `input` on standard input.
ProgramRun runstart(ChildStart start, std::string_view input) {
    // `exchange` reads standard error from a pipe of its own, so the child must be started with
    // one.
    start.errorsapart = true;
    const ChildProcess child = startonpipes(start);
    return child.pid < 0 ? ProgramRun{} : finishrun(child, input);
}

}  // namespace

ProgramRun finishrun(const ChildProcess& child, std::string_view input) {
    ProgramRun run;
    // On a timeout the whole process group is killed, so that the wait below can end; `run` keeps
    // the output collected until then.
    if (!exchange(child.input, input, child.output, child.errors, run)) {
        ::kill(-child.pid, SIGKILL);
    }
    int status = 0;
    // A signal to the test may interrupt the wait, which is then taken up again; otherwise
    // `status` would still be 0 and read as success.
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitcode = exitcodeof(status);
    return run;
}

ProgramRun runprogram(const std::vector<std::string>& argv, const std::filesystem::path& workdir,
                      std::string_view input) {
    // Without a program to name, the result is a default ProgramRun with exit code -1, the same as
    // for a child that could not be started.
    if (argv.empty()) {
        return {};
    }
    return runstart(ChildStart(argv[0], workdir, {}, {argv.begin() + 1, argv.end()}), input);
}

ProgramRun runtandrel(const std::vector<std::string>& args, const std::filesystem::path& workdir,
                      std::string_view input) {
    std::vector<std::string> argv{TANDREL_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    return runprogram(argv, workdir, input);
}

ProgramRun runwithdrives(const std::vector<std::string>& args, const std::filesystem::path& workdir,
                         const std::filesystem::path& drivetable) {
    return runstart(ChildStart(TANDREL_TEST_BIN, workdir, drivetable, args), {});
}

ProgramRun runshell(const std::string& command, const std::filesystem::path& workdir) {
    // The command is one argument to sh, which parses it; paths put into it need `shellquote`
    // first.
    return runprogram({"/bin/sh", "-c", command}, workdir);
}

std::string shellquote(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        // Nothing can be escaped inside single quotes, so each quote closes the word, adds an
        // escaped quote and opens it again: it's becomes 'it'\''s'. An empty text gives '', still
        // one word.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}
