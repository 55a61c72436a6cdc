#pragma once
// Steps shared by the command-line scenarios: running tandrel with
// arguments in a directory and looking at the pieces it leaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "cut_steps.h"
#include "plaintext.h"
#include "runprogram.h"
#include "scenario.h"

namespace clitest {

/// The hint every usage error ends with.
inline constexpr const char* Hint = "Try 'tandrel --help' for more information.\n";

/// A run that succeeded with nothing said.
inline void expectquiet(const ProgramRun& r) {
    EXPECT_EQ(r.exitcode, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

/// A paste that succeeded with no checksum file `sums` beside the pieces:
/// it says so, and nothing else.
inline void expectunchecked(const ProgramRun& r, const std::string& sums) {
    EXPECT_EQ(r.exitcode, 0) << r.err;
    EXPECT_EQ(r.err, "tandrel: " + sums +
                         ": not found: nothing checks that the data pasted is the original's\n");
}

/// A run that failed with exactly `message` on standard error.
inline void expectfailure(const ProgramRun& r, const std::string& message) {
    EXPECT_EQ(r.exitcode, 1);
    EXPECT_EQ(r.err, "tandrel: " + message + "\n");
}

/// The pieces `base`.pr1 ... in `dir` cut from a patterned source into
/// stretches of `piecesize` data bytes.
inline void expectcut(const fs::path& dir, const std::string& base, std::int64_t size,
                      std::int64_t piecesize) {
    std::vector<std::int64_t> sizes;
    for (std::int64_t left = size; left > 0; left -= piecesize) {
        sizes.push_back(left < piecesize ? left : piecesize);
    }
    cutsteps::expectpieces(dir, base, sizes);
}

/// Runs a shell command line that mounts media of its own in a mount
/// namespace of its own (as root), so that no other program sees its mounts
/// come and go; exit code 77 where there is none to have.
inline ProgramRun runmounting(const std::string& command, const fs::path& dir) {
    return runshell(
        "unshare -m true 2>/dev/null || exit 77\nexec unshare -m sh -c " + shellquote(command),
        dir);
}

/// The names of the files in `dir`, sorted.
inline std::vector<std::string> names(const fs::path& dir) {
    std::vector<std::string> all;
    for (const auto& entry : fs::directory_iterator(dir)) {
        all.push_back(entry.path().filename().string());
    }
    std::sort(all.begin(), all.end());
    return all;
}

}  // namespace clitest
