/*
 * Starts a child whose standard error pipe is already full, so that its first message blocks in
 * the kernel, and recognises that moment from /proc. `held` polls for it, and `finish` reads the
 * filling away, which unblocks the child, then collects the rest of the run.
 */
#include "heldchild.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

namespace {

/// True when the process waits to write into a full pipe.
bool waits_on_pipe(pid_t pid) {
    std::ifstream wchan("/proc/" + std::to_string(pid) + "/wchan");
    std::string where;
    return std::getline(wchan, where) && where.find("pipe_write") != std::string::npos;
}

/// True when the process has ended (a zombie not yet waited for included).
bool ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return true;
    }
    // The program's name stands in parentheses and may hold a ')' itself, so the last one counts:
    // in "7 (a) b) Z 1" the state letter is two characters after it.
    const std::size_t close = line.rfind(')');
    return close == std::string::npos || line.substr(close + 2, 1) == "Z";
}

}  // namespace

HeldChild::HeldChild(ChildStart start) {
    start.errorsapart = true;
    start.errorsheld = true;
    child_ = startonpipes(start);
}

HeldChild::~HeldChild() {
    // The negative pid signals the whole process group; `finish` then reaps the child.
    if (child_.pid > 0 && !finished_) {
        ::kill(-child_.pid, SIGKILL);
        finish();
    }
}

bool HeldChild::held(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (child_.pid > 0 && !ended(child_.pid)) {
        if (waits_on_pipe(child_.pid)) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

ProgramRun HeldChild::finish() {
    // Set before anything else, so that the destructor never signals or waits for a pid already
    // reaped.
    finished_ = true;
    if (child_.pid < 0) {
        return {};
    }
    // Exactly the filling is taken, in as many reads as it needs, so that what follows in the pipe
    // is the program's own text.
    std::string filling(ErrorsHeldBytes, '\0');
    std::size_t read_so_far = 0;
    while (read_so_far < filling.size()) {
        const ssize_t n =
            ::read(child_.errors, filling.data() + read_so_far, filling.size() - read_so_far);
        if (n <= 0) {
            break;
        }
        read_so_far += static_cast<std::size_t>(n);
    }
    return finishrun(child_);
}
