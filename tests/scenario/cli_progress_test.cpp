// The progress line of the command line: on standard error when that is a
// terminal and a copy runs longer than a second, erased when it ends.
#include <gtest/gtest.h>

#include "cli_support.h"
#include "pty_program.h"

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

}  // namespace
