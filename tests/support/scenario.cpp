// Tandrel as a child process: keys on a pipe, output read on another into a
// buffer by a thread of its own, so that the child never waits for the test.
#include "scenario.h"

#include "drivetable.h"
#include "plainappend.h"
#include "startchild.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

/// How much of the output a failure message shows.
constexpr std::size_t ShownOutput = 1500;
/// How many of the last dialogue steps a failure message shows.
constexpr std::size_t ShownSteps = 8;

/// An absolute, normal path without a trailing separator.
fs::path cleanpath(const fs::path& path) {
    // lexically_normal() keeps a trailing separator, so "/tmp/a/" would have an empty last
    // component. Taking the parent turns it into "/tmp/a", while the root "/" stays as it is. The
    // comparisons in unmount() and dos() rely on this one spelling for each directory.
    fs::path clean = fs::absolute(path).lexically_normal();
    if (!clean.has_filename() && clean != clean.root_path()) {
        clean = clean.parent_path();
    }
    return clean;
}

}  // namespace

// The reader thread touches output, stop, raw, eof, mutex and changed, and the rest belongs to the
// thread that runs the test. The object lives on the heap and keeps its address, since the reader
// holds a pointer to it even after the Scenario has been moved.
struct Scenario::State {
    bool testexe = false;
    fs::path workdir;
    std::string program;  // empty: tandrel, or the test executable
    std::vector<std::string> args;
    std::unique_ptr<TempDir> tabledir;  // holds the drive table of the test executable
    DriveTable drives;
    MountedMedia media;

    // -1 before the start, 0 when the start failed, otherwise the child's process id, which is
    // also the id of its process group.
    pid_t pid = -1;
    // Once true, status holds the wait status and pid must not be waited for or signalled again,
    // because the system may reuse the number.
    bool reaped = false;
    int status = 0;
    int input = -1;   // the child's standard input
    int output = -1;  // the child's standard output and error
    std::thread reader;
    std::atomic<bool> stop{false};

    std::mutex mutex;  // guards raw, eof and the plain text
    // Notified when raw grows or eof is set, but not when the child exits, so waitexit() has to
    // poll.
    std::condition_variable changed;
    std::string raw;
    bool eof = false;
    std::string plain;           // the plain text of raw, kept up to date by plainnow()
    std::size_t plainraw = 0;    // bytes of raw whose plain text is final
    std::size_t plainfinal = 0;  // the length of that final part of plain

    // The offset just past the last match, where the next expect() starts to search.
    std::size_t matched = 0;        // in the plain output
    std::deque<std::string> steps;  // the last keys and expectations, for messages

    // Usable only with a test executable, since tabledir is null otherwise.
    fs::path tablefile() const { return tabledir->path() / "drives"; }
    void note(std::string step);
    void writetable();
    void spawn();
    void nochild();
    void killall();
    void readoutput();
    bool reap(bool block);
    bool waitexit(Clock::time_point deadline);
    void waiteof(Clock::time_point deadline);
    const std::string& plainnow();
    std::string plaincopy();
    std::string describe(std::string_view headline);
};

void Scenario::State::note(std::string step) {
    steps.push_back(std::move(step));
    if (steps.size() > ShownSteps) {
        steps.pop_front();
    }
}

void Scenario::State::writetable() {
    writedrivetable(tablefile(), drives, media);
}

void Scenario::State::spawn() {
    // A program set by withProgram() wins over both built-in choices. The table path stays empty
    // unless the test executable runs, because only then does tabledir exist.
    const ChildProcess child =
        startonpipes(ChildStart{!program.empty() ? program
                                : testexe        ? TANDREL_TEST_BIN
                                                 : TANDREL_BIN,
                                workdir, testexe ? tablefile() : fs::path(), args});
    if (child.pid < 0) {
        nochild();
        return;
    }
    pid = child.pid;
    input = child.input;
    output = child.output;
    // Started last, as the thread reads the output descriptor without a lock and so needs it set
    // beforehand.
    reader = std::thread([this] { readoutput(); });
}

/// A child that could not be started counts as started and ended at once,
/// so that the test fails once and goes on.
void Scenario::State::nochild() {
    pid = 0;
    eof = true;
}

/// Kills the child and everything it started.
void Scenario::State::killall() {
    // A negative id addresses the whole process group. If that fails, the child alone is killed.
    if (::kill(-pid, SIGKILL) != 0) {
        ::kill(pid, SIGKILL);
    }
}

void Scenario::State::readoutput() {
    char buffer[65536];
    while (!stop) {
        pollfd ready{output, POLLIN, 0};
        // A hang-up also ends the poll with a positive result, and the read below then gives 0,
        // which is the end of output.
        if (::poll(&ready, 1, 50) <= 0) {
            continue;  // polled again so that a stop request is seen
        }
        const ssize_t n = ::read(output, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Taken only after the read, so that the test can search the text while this thread waits
        // for more. The bytes and eof change under the same lock, so whoever sees eof also sees
        // all the output before it.
        std::lock_guard lock(mutex);
        if (n <= 0) {
            eof = true;
            changed.notify_all();
            return;
        }
        raw.append(buffer, static_cast<std::size_t>(n));
        changed.notify_all();
    }
}

bool Scenario::State::reap(bool block) {
    // Without a child there is nothing to wait for, and a child already collected keeps its stored
    // status, so repeated calls are harmless.
    if (pid <= 0 || reaped) {
        return reaped;
    }
    pid_t done;
    do {
        done = ::waitpid(pid, &status, block ? 0 : WNOHANG);
    } while (done < 0 && errno == EINTR);
    // With WNOHANG, waitpid gives 0 while the child still runs, which leaves reaped false.
    reaped = done == pid;
    return reaped;
}

bool Scenario::State::waitexit(Clock::time_point deadline) {
    while (!reap(false) && Clock::now() < deadline) {
        std::unique_lock lock(mutex);
        // Used as a short sleep that new output may cut short. It gives up the mutex meanwhile, so
        // that the reader can go on emptying the pipe and a child with much to write can reach its
        // end.
        changed.wait_for(lock, 5ms);
    }
    return reaped;
}

void Scenario::State::waiteof(Clock::time_point deadline) {
    std::unique_lock lock(mutex);
    // Returns at the deadline even without eof, because a process the child started may still hold
    // the pipe's writing end open.
    changed.wait_until(lock, deadline, [this] { return eof; });
}

/// The plain text of all output so far; the mutex is held. Only what came
/// since the last call is converted, so that waiting on much output stays cheap.
const std::string& Scenario::State::plainnow() {
    // Cuts off the provisional tail of the last call. For example, with plainraw 120 and 150 bytes
    // in raw, plainappend() gets 30 bytes. If it settles 25 of them, plainraw becomes 145, and the
    // last 5 are converted as a tail that the next call drops and converts again.
    plain.resize(plainfinal);
    plainraw += plainappend(std::string_view(raw).substr(plainraw), plain);
    plainfinal = plain.size();
    plain += plaintext(std::string_view(raw).substr(plainraw));
    return plain;
}

std::string Scenario::State::plaincopy() {
    // Callers get a copy because the text behind plainnow()'s reference may change once the mutex
    // is free.
    std::lock_guard lock(mutex);
    return plainnow();
}

std::string Scenario::State::describe(std::string_view headline) {
    std::ostringstream message;
    if (!headline.empty()) {
        message << headline << "\n";
    }
    // Asks without blocking, and collects the status of a child that has ended in the meantime.
    // The mutex must not be held by the caller, since plaincopy() below locks it.
    if (!reap(false)) {
        message << "the program is still running\n";
    } else {
        message << "the program has ended with exit code " << exitcodeof(status) << "\n";
    }
    message << "last steps:\n";
    for (const auto& step : steps) {
        message << "  " << step << "\n";
    }
    std::string text = plaincopy();
    // The tail of plain is provisional, so the text may have become shorter than matched, and
    // insert() throws for a position beyond the end.
    if (matched <= text.size()) {
        text.insert(matched, "[[last match]]");
    }
    // Keeps the end of the text: of 2000 characters, marker included, the first 500 are dropped.
    const std::size_t from = text.size() > ShownOutput ? text.size() - ShownOutput : 0;
    message << "output" << (from > 0 ? " (its end)" : "") << ":\n-----\n"
            << text.substr(from) << "\n-----";
    return message.str();
}

Scenario::Scenario(const fs::path& workdir) : Scenario(false, workdir) {}

Scenario::Scenario(bool testexe, const fs::path& workdir) : s_(new State) {
    s_->testexe = testexe;
    s_->workdir = cleanpath(workdir);
    if (testexe) {
        s_->tabledir = std::make_unique<TempDir>();
        // Written at once, so that the table file exists even if the test never sets a drive.
        s_->writetable();
    }
}

Scenario Scenario::withDrives(const fs::path& workdir) {
    return Scenario(true, workdir);
}

Scenario Scenario::withDriveC(const fs::path& dir) {
    Scenario s = withDrives(dir);
    s.drive('C', dir);
    return s;
}

Scenario Scenario::withArgs(const fs::path& workdir, std::vector<std::string> args) {
    return withProgram(workdir, TANDREL_BIN, std::move(args));
}

Scenario Scenario::withProgram(const fs::path& workdir, std::string program,
                               std::vector<std::string> args) {
    Scenario s(false, workdir);
    s.s_->program = std::move(program);
    s.s_->args = std::move(args);
    return s;
}

Scenario::~Scenario() {
    // A moved-from scenario has given its state away and has nothing to end.
    if (s_ == nullptr) {
        return;
    }
    // The child must be gone before the state is deleted. Waiting for it after the kill leaves no
    // zombie behind.
    if (s_->pid > 0 && !s_->reap(false)) {
        s_->killall();
        s_->reap(true);
    }
    if (s_->input >= 0) {
        ::close(s_->input);
    }
    // The reader sees this after its current poll of at most 50 ms. It is joined before the output
    // descriptor is closed, so that it never polls a closed or reused number, and before the
    // delete, as destroying a joinable thread ends the test program.
    s_->stop = true;
    if (s_->reader.joinable()) {
        s_->reader.join();
    }
    if (s_->output >= 0) {
        ::close(s_->output);
    }
    delete s_;
}

Scenario::Scenario(Scenario&& other) noexcept : s_(other.s_) {
    other.s_ = nullptr;
}

void Scenario::drive(char letter, const fs::path& dir, std::int64_t capacity, bool readonly,
                     std::int64_t largest_file, std::int64_t map_block) {
    if (!s_->testexe) {
        ADD_FAILURE() << "drive() needs a scenario of Scenario::withDrives()";
        return;
    }
    // toupper() is undefined for negative char values, hence the cast. Upper case makes 'c' and
    // 'C' the same entry, so a second call for a letter replaces the first.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    s_->drives[upper] = DriveEntry{cleanpath(dir), capacity, readonly, largest_file, map_block};
    s_->writetable();
    s_->note(
        "drive " + std::string(1, upper) + ": = " + cleanpath(dir).string() +
        (capacity >= 0 ? ", " + std::to_string(capacity) + " bytes" : "") +
        (readonly ? ", write-protected" : "") +
        (largest_file >= 0 ? ", files up to " + std::to_string(largest_file) + " bytes" : "") +
        (map_block >= 0 ? ", block map in " + std::to_string(map_block) + "-byte blocks" : ""));
}

void Scenario::mount(const fs::path& dir, std::int64_t capacity) {
    if (!s_->testexe) {
        ADD_FAILURE() << "mount() needs a scenario of Scenario::withDrives()";
        return;
    }
    // Appended, so the media stay in the order they were mounted.
    s_->media.push_back(DriveEntry{cleanpath(dir), capacity});
    s_->writetable();
    s_->note("mounted " + cleanpath(dir).string());
}

void Scenario::unmount(const fs::path& dir) {
    // Takes away every medium on this directory, should it have been mounted more than once.
    std::erase_if(s_->media, [&](const DriveEntry& entry) { return entry.dir == cleanpath(dir); });
    s_->writetable();
    s_->note("unmounted " + cleanpath(dir).string());
}

void Scenario::nodrive(char letter) {
    if (!s_->testexe) {
        ADD_FAILURE() << "nodrive() needs a scenario of Scenario::withDrives()";
        return;
    }
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    s_->drives.erase(upper);
    s_->writetable();
    s_->note("no drive " + std::string(1, upper) + ":");
}

void Scenario::start() {
    // Only -1 means not yet started, so a child that has ended or failed to start is not started
    // again.
    if (s_->pid == -1) {
        s_->spawn();
    }
}

bool Scenario::expect(std::string_view text, std::chrono::milliseconds timeout,
                      const char* callerfile, int callerline) {
    start();
    const auto deadline = Clock::now() + timeout;
    std::unique_lock lock(s_->mutex);
    for (;;) {
        const std::string& plain = s_->plainnow();
        // The start is capped because the text can shrink below matched when its provisional tail
        // is converted anew.
        const std::size_t at = plain.find(text, std::min(s_->matched, plain.size()));
        if (at != std::string::npos) {
            // The next search begins after this match: a 5-character text found at 10 sets matched
            // to 15, so the same output cannot satisfy two expectations.
            s_->matched = at + text.size();
            s_->note("expect " + cnotation(text));
            return true;
        }
        // Checked after the search, so output that came just before the end or the deadline still
        // counts.
        if (s_->eof || Clock::now() >= deadline) {
            break;
        }
        s_->changed.wait_until(lock, std::min(deadline, Clock::now() + 50ms));
    }
    const bool ended = s_->eof;
    // waitexit() and describe() lock the same mutex, which is not recursive, so holding it here
    // would deadlock.
    lock.unlock();
    if (ended) {
        s_->waitexit(Clock::now() + 1s);  // for the exit code in the message
    }
    ADD_FAILURE_AT(callerfile, callerline)
        << (ended ? "the program's output ended"
                  : "timed out after " + std::to_string(timeout.count()) + " ms")
        << " without the text\n"
        << s_->describe("wanted " + cnotation(text));
    s_->note("expect " + cnotation(text) + " FAILED");
    return false;
}

void Scenario::keys(std::string_view bytes) {
    start();
    // Noted before the write, so that the step appears in messages even if the child has ended.
    s_->note("keys " + cnotation(bytes));
    if (s_->input < 0) {
        ADD_FAILURE() << "keys " << cnotation(bytes) << " sent after the input was closed";
        return;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(s_->input, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return;  // the program has ended: what follows shows in expect or exitcode
        }
        // A pipe may take only part of the bytes, and the loop then sends the remainder.
        done += static_cast<std::size_t>(n);
    }
}

void Scenario::line(std::string_view text) {
    keys(std::string(text) + "\n");
}

void Scenario::closeinput() {
    start();
    if (s_->input >= 0) {
        ::close(s_->input);
        // Keeps the destructor from closing the number a second time, and lets keys() report later
        // keys.
        s_->input = -1;
    }
    s_->note("end of input");
}

int Scenario::exitcode(std::chrono::milliseconds timeout, const char* callerfile, int callerline) {
    start();
    if (s_->pid <= 0) {
        return -1;
    }
    // The mutex is not held here, as waitexit() takes it itself.
    if (!s_->waitexit(Clock::now() + timeout)) {
        ADD_FAILURE_AT(callerfile, callerline)
            << "the program did not end within " << timeout.count() << " ms (killed now)\n"
            << s_->describe("");
        s_->killall();
        s_->reap(true);
        s_->waiteof(Clock::now() + 2s);
        return -1;
    }
    // The exit can be seen before the reader has fetched the last bytes, so the end of the output
    // is awaited too, for 2 seconds at most.
    s_->waiteof(Clock::now() + 2s);
    return exitcodeof(s_->status);
}

void Scenario::signal(int sig) {
    start();
    // A child not yet collected keeps its process id, so the signal cannot reach an unrelated
    // process. It goes to the child alone, not to its group.
    if (s_->pid > 0 && !s_->reap(false)) {
        ::kill(s_->pid, sig);
    }
    s_->note("signal " + std::to_string(sig));
}

bool Scenario::running() {
    return s_->pid > 0 && !s_->reap(false);
}

int Scenario::pid() const {
    return s_->pid;
}

std::string Scenario::output() {
    return s_->plaincopy();
}

std::string Scenario::rawoutput() {
    std::lock_guard lock(s_->mutex);
    return s_->raw;
}

std::string Scenario::rest() {
    const std::string plain = s_->plaincopy();
    // substr() throws for a start beyond the end, so the offset is capped.
    return plain.substr(std::min(s_->matched, plain.size()));
}

std::string Scenario::dos(const fs::path& host) const {
    const fs::path path = cleanpath(host.is_relative() ? s_->workdir / host : host);
    if (!s_->testexe) {
        return dospath(path);
    }
    const DriveEntry* best = nullptr;
    char letter = 0;
    fs::path::iterator restbegin;
    for (const auto& [l, entry] : s_->drives) {
        // Compares whole path components, so a drive on /tmp/a does not claim /tmp/ab. p is left
        // at the first component below the drive's directory.
        const auto [d, p] =
            std::mismatch(entry.dir.begin(), entry.dir.end(), path.begin(), path.end());
        // The deepest directory wins: with C: on /tmp/a and D: on /tmp/a/b, the file /tmp/a/b/f
        // becomes "D:\f", not "C:\b\f".
        if (d == entry.dir.end() &&
            (best == nullptr || std::distance(entry.dir.begin(), entry.dir.end()) >
                                    std::distance(best->dir.begin(), best->dir.end()))) {
            best = &entry;
            letter = l;
            restbegin = p;
        }
    }
    if (best == nullptr) {
        ADD_FAILURE() << path << " is on no drive of the scenario's drive table";
        return path.string();
    }
    std::string dos = std::string(1, letter) + ":";
    for (auto part = restbegin; part != path.end(); ++part) {
        dos += "\\" + part->string();
    }
    // The drive's own directory has no components left, and gets the backslash that makes "C:" the
    // root "C:\".
    return restbegin == path.end() ? dos + "\\" : dos;
}
