#pragma once
// Starts a program of the tests as a child process: on pipes, or on a
// pseudo-terminal of its own.

#include <sys/types.h>
#include <termios.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

/// What a child runs: the program and its arguments, where it starts, and
/// (for the test executable) the file of its drive table.
struct ChildStart {
    ChildStart(std::string what = TANDREL_BIN, std::filesystem::path where = {},
               std::filesystem::path table = {}, std::vector<std::string> arguments = {})
        : program(std::move(what)),
          workdir(std::move(where)),
          drivetable(std::move(table)),
          args(std::move(arguments)) {}

    std::string program;
    std::filesystem::path workdir;     ///< empty: the test's own working directory
    std::filesystem::path drivetable;  ///< the file TANDREL_TEST_DRIVES names; empty: none
    std::vector<std::string> args;     ///< the arguments after the program's name
    bool errorsapart = false;          ///< on pipes: standard error on a pipe of its own
    /// With `errorsapart`: that pipe full from the start, so that the
    /// program's first message waits there until the test reads the
    /// `ErrorsHeldBytes` that fill it.
    bool errorsheld = false;
    std::vector<std::string> environment;  ///< NAME=value settings added for the child
};

/// The bytes that fill a held standard error (see `errorsheld`).
inline constexpr std::size_t ErrorsHeldBytes = 1 << 16;

/// A child as started. Its descriptors are close-on-exec in the test, so
/// that no other child holds them open.
struct ChildProcess {
    pid_t pid = -1;     ///< the program; -1 when it could not be started
    pid_t waited = -1;  ///< the process whose end tells how the program ended
    int input = -1;     ///< where its keys are written
    int output = -1;    ///< where its output is read
    int errors = -1;    ///< where its standard error is read when apart, else -1
};

/// The program in a process group of its own, standard input on one pipe,
/// standard output and error on another (or on two, `errorsapart`).
/// `waited` is the program itself.
/// On failure the test fails and `pid` is -1 (no descriptor is open).
ChildProcess startonpipes(const ChildStart& start);

/// The program on a pseudo-terminal of `columns` by `rows` that starts with
/// the settings `mode`, run like a shell's job: in a process group of its
/// own, in the foreground of the terminal, below the session leader that
/// takes the terminal (`waited`), which passes on how the program ended, so
/// that a stop signal really stops it. `input` and `output` are both the
/// terminal's master side. On failure the test fails and `pid` is -1.
ChildProcess startonterminal(const ChildStart& start, const termios& mode, int columns = 80,
                             int rows = 25);

/// The exit code of a wait status: the code, or 128 + the signal.
int exitcodeof(int status);
/// True when a wait status says the program exited with `code`.
bool exitedwith(int status, int code);
/// True when a wait status says the program was killed by signal `sig`.
bool killedby(int status, int sig);
