#pragma once
// Runs a program to its end with arguments, as a script would: standard
// input from a text, standard output and standard error collected apart.
//
//   const ProgramRun r = runprogram({TANDREL_BIN, "cut", "film.mkv", "--pieces", "4"}, dir);
//   EXPECT_EQ(r.exitcode, 0);
//   EXPECT_EQ(r.err, "");

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct ChildProcess;

struct ProgramRun {
    int exitcode = -1;  ///< 128 + n for a signal n, -1 when it could not be run
    std::string out;    ///< standard output
    std::string err;    ///< standard error
};

/// Runs `argv` (the program's path first) in `workdir` with `input` on
/// standard input, and waits for it (at most a minute, then it is killed).
ProgramRun runprogram(const std::vector<std::string>& argv, const std::filesystem::path& workdir,
                      std::string_view input = {});
/// Runs a child started on pipes with standard error apart (startchild.h)
/// to its end as `runprogram` does, and closes its pipes.
ProgramRun finishrun(const ChildProcess& child, std::string_view input = {});
/// Runs `tandrel` with the arguments `args` in `workdir`.
ProgramRun runtandrel(const std::vector<std::string>& args, const std::filesystem::path& workdir,
                      std::string_view input = {});
/// Runs the test executable with the arguments `args` in `workdir`, its
/// drives those of the table file `drivetable` (see drivetable.h).
ProgramRun runwithdrives(const std::vector<std::string>& args, const std::filesystem::path& workdir,
                         const std::filesystem::path& drivetable);
/// Runs a shell command line in `workdir`.
ProgramRun runshell(const std::string& command, const std::filesystem::path& workdir);

/// `text` as one word for the shell: in single quotes, quotes inside escaped.
std::string shellquote(std::string_view text);
