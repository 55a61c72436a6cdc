#pragma once
// Runs Tandrel as a child process with its keys on a pipe, so that a test reads
// like the dialogue it checks:
//
//   Scenario s;                       // the real tandrel; C: is '/'
//   s.expect("Make your choice: ");   // waits for the text (fails the test on timeout)
//   s.key('1');                       // one key
//   s.expect("Source (<<ENTER>> to escape): ");
//   s.line(s.dos(file));              // a typed line, ENTER included
//   EXPECT_EQ(s.exitcode(), 0);
//
// Output is matched with the escape sequences removed. A scenario on the test
// executable (Scenario::withDrives()) has a drive table of temporary
// directories that the test can change between prompts (swap a disk, protect
// it, take it away).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dospath.h"
#include "keys.h"
#include "pattern.h"
#include "plaintext.h"
#include "readbytes.h"
#include "tempdir.h"

class Scenario {
  public:
    /// The real tandrel, started in `workdir` (its current directory).
    explicit Scenario(const fs::path& workdir = fs::temp_directory_path());
    /// The test executable, whose drive table is set with `drive()`. Started
    /// in `workdir`; the drive whose directory holds it is the current drive.
    static Scenario withDrives(const fs::path& workdir);
    /// The test executable with drive C: on `dir`, started there.
    static Scenario withDriveC(const fs::path& dir);
    /// The real tandrel with the command-line arguments `args`, started in
    /// `workdir`: its standard input on the pipe `keys` writes to, its
    /// standard output and error read by `expect`.
    static Scenario withArgs(const fs::path& workdir, std::vector<std::string> args);
    /// Another program with `args` the same way (a shell that pipes into
    /// tandrel), in a process group of its own that ends with the scenario.
    static Scenario withProgram(const fs::path& workdir, std::string program,
                                std::vector<std::string> args);
    ~Scenario();
    Scenario(Scenario&&) noexcept;
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    /// Test executable only: the drive `letter` is the host directory `dir`,
    /// with a capacity in bytes (-1: the host's own), write protection and
    /// the largest file it holds (-1: no cap of its own, as FAT has) and the
    /// block size of an ext2-like block map kept in data blocks (-1: none).
    /// Takes effect at the program's next drive query.
    void drive(char letter, const fs::path& dir, std::int64_t capacity = -1, bool readonly = false,
               std::int64_t largest_file = -1, std::int64_t map_block = -1);
    /// Test executable only: the directory `dir` (a medium of `capacity`
    /// bytes, -1: the host's own) is mounted as the next medium of the mount
    /// table, and the program gives it its letter; `unmount` takes it away.
    void mount(const fs::path& dir, std::int64_t capacity = -1);
    void unmount(const fs::path& dir);
    /// Test executable only: the drive disappears from the table.
    void nodrive(char letter);

    /// Starts the child (done on the first key or expect if not yet done).
    void start();

    /// Waits until the output after the last match contains `text`; the match
    /// moves past it. Fails the test (and returns false) on timeout or exit;
    /// the failure is reported at the caller's line, with the output that came
    /// instead.
    bool expect(std::string_view text,
                std::chrono::milliseconds timeout = std::chrono::milliseconds(10000),
                const char* callerfile = __builtin_FILE(), int callerline = __builtin_LINE());
    /// Sends bytes as keys, exactly as given (escape sequences included).
    void keys(std::string_view bytes);
    void key(char k) { keys(std::string_view(&k, 1)); }
    /// Sends the text and a line end.
    void line(std::string_view text);
    /// Common keys as the terminal sends them (all are in keys.h).
    static constexpr std::string_view Enter = keys::Enter;
    static constexpr std::string_view Esc = keys::Esc;
    static constexpr std::string_view Up = keys::Up;
    static constexpr std::string_view Down = keys::Down;
    static constexpr std::string_view PgUp = keys::PgUp;
    static constexpr std::string_view PgDn = keys::PgDn;
    static constexpr std::string_view F1 = keys::F1;
    /// Closes the child's input (end of input).
    void closeinput();

    /// Waits for the child to end (closing nothing) and gives its exit code,
    /// 128 + n for a signal n; fails the test after the timeout, kills the
    /// child and gives -1. The output is complete once it returns.
    int exitcode(std::chrono::milliseconds timeout = std::chrono::milliseconds(20000),
                 const char* callerfile = __builtin_FILE(), int callerline = __builtin_LINE());
    /// Sends a signal to the child.
    void signal(int sig);
    /// True while the child runs.
    bool running();
    /// The child's process id once started (0 when it could not be started).
    int pid() const;

    /// All output so far, plain and raw.
    std::string output();
    std::string rawoutput();
    /// Plain output after the last match (what `expect` searches next).
    std::string rest();

    /// The DOS path of a host path as this scenario's program sees it (on the
    /// test executable, by its drive table: the drive whose directory holds
    /// it, "X:\" for that directory itself). A relative path is taken from the
    /// scenario's working directory.
    std::string dos(const fs::path& host) const;

  private:
    struct State;
    explicit Scenario(bool testexe, const fs::path& workdir);
    State* s_;
};
