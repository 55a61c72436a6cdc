// The progress line of a long copy on a terminal: it fits the terminal's
// width, also a narrow one, and nothing written after it keeps a piece of it
// (the run-time error report included).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <regex>
#include <string>

#include "drivetable.h"
#include "fault_support.h"
#include "pty_program.h"
#include "screen.h"

using namespace faulttest;
using namespace ptytest;

namespace {

/// A source whose first piece takes many seconds to copy; it takes no room
/// itself. D: receives the pieces and holds all of them until told otherwise.
constexpr std::int64_t BigSource = 20LL << 30;
constexpr std::int64_t RoomOnD = BigSource + (1LL << 30);

/// C: is the temporary directory with BIG.DAT, D: its directory OUT.
struct Copying {
    TempDir tmp;
    fs::path table = tmp.path() / "drives.tab";
    std::unique_ptr<PtyProgram> program;

    void drives(std::int64_t roomond) {
        writedrivetable(table, {{'C', {tmp.path()}}, {'D', {tmp.path() / "OUT", roomond}}});
    }
    void answer(std::string_view prompt, std::string_view keys) {
        if (program->next(prompt)) {
            program->send(keys);
        }
    }
    /// Cuts BIG.DAT into 2 pieces on D: up to the first progress line.
    void start() {
        sparsefile(tmp.path() / "BIG.DAT", BigSource);
        tmp.dir("OUT");
        drives(RoomOnD);
        program = std::make_unique<PtyProgram>(freshsettings(),
                                               PtyStart{TANDREL_TEST_BIN, tmp.path(), table});
        answer("Make your choice: ", "1");
        answer("Make your choice: ", "2");
        answer("Source (<<ENTER>> to escape): ", "C:\\BIG.DAT\r");
        answer("3. Split to directory into NUMBER of files", "");
        answer("Make your choice: ", "3");
        answer("Give number of pieces and <<ENTER>>: ", "2\r");
        answer("(Y/n) ", "n");
        answer("Make your choice: ", "2");
        answer("or just <<ENTER>> to escape): ", "D:\\\r");
        program->next("Copying ");
        ASSERT_TRUE(program->next(" bytes  ", 20s)) << "no progress line";
    }
    /// The screen of `columns` by `rows` fed with the output from `from` on.
    std::unique_ptr<Screen> screen(std::size_t from, int columns, int rows) const {
        auto s = std::make_unique<Screen>(columns, rows);
        s->feed(program->output().substr(from));
        return s;
    }
};

bool progressrow(const std::string& row) {
    static const std::regex progress(R"( *\d+%  \d+ of \d+ bytes.*)");
    return std::regex_match(row, progress);
}

TEST(ProgressLine, FitsANarrowTerminalOnOneRow) {
    TempDir probe;
    if (!roomfor(probe.path(), 8LL << 30)) {
        GTEST_SKIP() << "no room for the gigabytes the copy writes";
    }
    Copying c;
    c.start();
    const std::size_t narrowed = c.program->output().size();
    c.program->resize(40, 25);
    // A few redraws of the line, each replacing the one before.
    ASSERT_TRUE(c.program->until([&] { return c.program->output().size() > narrowed + 400; }, 10s));
    const auto s = c.screen(narrowed, 40, 25);
    int progressrows = 0;
    for (int row = 1; row <= 25; ++row) {
        if (progressrow(s->row(row))) {
            ++progressrows;
            EXPECT_LE(s->row(row).size(), 39u);
        } else if (row > 4) {
            EXPECT_EQ(s->row(row), "") << "row " << row << "\n" << s->dump();
        }
    }
    EXPECT_EQ(progressrows, 1) << s->dump();
    EXPECT_EQ(s->row(1), "Window too small!");
    c.program->send("\x03");
    EXPECT_TRUE(exitedwith(c.program->waitstatus(20s), 255));
}

TEST(ProgressLine, IsErasedBeforeTheRunTimeErrorReport) {
    TempDir probe;
    if (!roomfor(probe.path(), 8LL << 30)) {
        GTEST_SKIP() << "no room for the gigabytes the copy writes";
    }
    Copying c;
    c.start();
    // D: is full from now on: the next write fails.
    c.drives(1);
    EXPECT_TRUE(exitedwith(c.program->waitstatus(20s), 101));
    const auto s = c.screen(0, 80, 25);
    int reportrow = 0;
    for (int row = 1; row <= 25; ++row) {
        if (s->row(row).starts_with("Runtime error")) {
            reportrow = row;
        }
    }
    ASSERT_GT(reportrow, 0) << s->dump();
    EXPECT_EQ(s->row(reportrow), "Runtime error 101 in write of D:\\BIG.pr1") << s->dump();
    EXPECT_FALSE(progressrow(s->row(reportrow - 1))) << s->dump();
}

}  // namespace
