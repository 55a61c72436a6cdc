// The progress line of the command line: on standard error when that is a
// terminal and a copy runs longer than a second, fitted to its width,
// erased before every message and when the copy or the program ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <memory>

#include "cli_support.h"
#include "pty_program.h"
#include "screen.h"
#include "slow_writes.h"

using namespace clitest;
using namespace ptytest;

namespace {

TEST(CliProgress, ALongCopyShowsItsLineOnTheTerminalAndErasesIt) {
    // The paste writes into a pipe that is read only after 1.5 seconds, so
    // that the copy runs longer than a second; its standard error is the
    // terminal.
    TempDir tmp;
    tmp.patterned("film.mkv", 8 << 20);
    expectquiet(runtandrel({"cut", "film.mkv", "--pieces", "4", "--checksum"}, tmp.path()));
    PtyStart start("/bin/sh", tmp.path());
    start.args = {"-c", std::string(TANDREL_BIN) +
                            " paste film.pr1 -o - | (sleep 1.5; cmp - film.mkv && echo same)"};
    PtyProgram p(freshsettings(), start);
    ASSERT_TRUE(p.waitfor("same", 20s)) << p.output();
    EXPECT_EQ(exitcodeof(p.waitstatus()), 0);
    const std::string& out = p.output();
    const std::size_t line = out.find(" of 8388608 bytes  ");
    ASSERT_NE(line, std::string::npos) << out;
    EXPECT_EQ(out.rfind('\r', line), out.find('\r')) << "the line starts a fresh line";
    EXPECT_NE(out.find("\r\x1b[K", line), std::string::npos) << "and is erased at the end";
}

TEST(CliProgress, NoLineWhenStandardErrorIsNoTerminal) {
    TempDir tmp;
    tmp.patterned("film.mkv", 8 << 20);
    expectquiet(runtandrel({"cut", "film.mkv", "--pieces", "4", "--checksum"}, tmp.path()));
    const ProgramRun r =
        runshell(std::string(TANDREL_BIN) + " paste film.pr1 -o - | (sleep 1.5; cmp - film.mkv)",
                 tmp.path());
    expectquiet(r);
}

/// A cut of 16 MiB whose every write waits, with -v, on a terminal of
/// `columns`: it runs for seconds and names each piece as it goes.
struct SlowCut {
    TempDir tmp;
    std::unique_ptr<PtyProgram> program;
    explicit SlowCut(int columns) {
        tmp.patterned("src.bin", 16 << 20);
        PtyStart start(TANDREL_BIN, tmp.path(), {}, {"cut", "src.bin", "--size", "2M", "-v"});
        start.environment = slowtest::slow_writes(100);
        program = std::make_unique<PtyProgram>(freshsettings(), start, columns, 25);
    }
    std::unique_ptr<Screen> screen(int columns) const {
        auto s = std::make_unique<Screen>(columns, 25);
        s->feed(program->output());
        return s;
    }
};

/// A row that holds some of the progress line.
bool progress_text(const std::string& row) {
    return row.find(" of 16777216") != std::string::npos || row.find("MB/s") != std::string::npos;
}

TEST(CliProgress, FitsANarrowTerminalAndLeavesEveryMessageARowOfItsOwn) {
    SlowCut cut(40);
    ASSERT_TRUE(cut.program->waitfor(" of 16777216 bytes", 20s)) << cut.program->output();
    ASSERT_TRUE(cut.program->until(
        [&] { return cut.program->output().find("made src.pr8") != std::string::npos; }, 30s));
    // While it runs: the line on one row, short of the last column.
    const auto during = cut.screen(40);
    int rows = 0;
    for (int row = 1; row <= 25; ++row) {
        if (progress_text(during->row(row))) {
            ++rows;
            EXPECT_LE(during->row(row).size(), 39u) << during->dump();
        }
    }
    EXPECT_LE(rows, 1) << during->dump();
    // Once it is done: no trace of the line, and each message on a row of
    // its own.
    EXPECT_TRUE(exitedwith(cut.program->waitstatus(20s), 0));
    const auto after = cut.screen(40);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_FALSE(progress_text(after->row(row))) << "row " << row << "\n" << after->dump();
    }
    const std::string& out = cut.program->output();
    for (std::size_t at = out.find("tandrel: made"); at != std::string::npos;
         at = out.find("tandrel: made", at + 1)) {
        EXPECT_TRUE(at == 0 || out[at - 1] == '\n' || out.substr(at - 4, 4) == "\r\x1b[K")
            << testing::PrintToString(out.substr(at >= 40 ? at - 40 : 0, 60));
    }
}

TEST(CliProgress, ASignalThatEndsTheCutLeavesNoLineBehind) {
    SlowCut cut(80);
    ASSERT_TRUE(cut.program->waitfor(" of 16777216 bytes", 20s)) << cut.program->output();
    ASSERT_EQ(::kill(cut.program->pid(), SIGTERM), 0);
    EXPECT_TRUE(killedby(cut.program->waitstatus(20s), SIGTERM));
    const auto after = cut.screen(80);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_FALSE(progress_text(after->row(row))) << "row " << row << "\n" << after->dump();
    }
    EXPECT_EQ(names(cut.tmp.path()), std::vector<std::string>{"src.bin"});
}

}  // namespace
