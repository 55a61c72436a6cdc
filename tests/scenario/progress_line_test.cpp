// The progress line of a long copy on a terminal: it fits the terminal's
// width, also a window too small for the screens, and nothing written after
// it keeps a piece of it (the run-time error report and the end by a signal
// included).
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <memory>
#include <regex>
#include <string>

#include "drivetable.h"
#include "fault_support.h"
#include "pty_program.h"
#include "screen.h"
#include "slow_writes.h"

using namespace faulttest;
using namespace ptytest;

namespace {

/// A source whose first piece takes seconds to copy: every write of the
/// copy waits a while. D: receives the pieces and holds all of them until
/// told otherwise.
constexpr std::int64_t Source = 32LL << 20;
constexpr std::int64_t RoomOnD = 2 * Source;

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
        tmp.patterned("BIG.DAT", Source);
        tmp.dir("OUT");
        drives(RoomOnD);
        PtyStart what{TANDREL_TEST_BIN, tmp.path(), table};
        what.environment = slowtest::slow_writes(150);
        program = std::make_unique<PtyProgram>(freshsettings(), what);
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

/// A window too small for the screens in one of its two sides.
struct Window {
    int columns;
    int rows;
};

class ProgressLineInASmallWindow : public testing::TestWithParam<Window> {};

TEST_P(ProgressLineInASmallWindow, FitsOneRowOfIt) {
    const Window w = GetParam();
    Copying c;
    c.start();
    const std::size_t narrowed = c.program->output().size();
    c.program->resize(w.columns, w.rows);
    // A few redraws of the line, each replacing the one before.
    ASSERT_TRUE(c.program->until([&] { return c.program->output().size() > narrowed + 400; }, 20s));
    const auto s = c.screen(narrowed, w.columns, w.rows);
    int progressrows = 0;
    for (int row = 1; row <= w.rows; ++row) {
        if (progressrow(s->row(row))) {
            ++progressrows;
            EXPECT_LE(s->row(row).size(), static_cast<std::size_t>(w.columns - 1));
        } else if (row > 4) {
            EXPECT_EQ(s->row(row), "") << "row " << row << "\n" << s->dump();
        }
    }
    EXPECT_EQ(progressrows, 1) << s->dump();
    EXPECT_EQ(s->row(1), "Window too small!");
    c.program->send("\x03");
    EXPECT_TRUE(exitedwith(c.program->waitstatus(20s), 255));
}

INSTANTIATE_TEST_SUITE_P(OneSideTooSmall, ProgressLineInASmallWindow,
                         testing::Values(Window{40, 25}, Window{80, 12}),
                         [](const testing::TestParamInfo<Window>& window) {
                             return std::to_string(window.param.columns) + "x" +
                                    std::to_string(window.param.rows);
                         });

TEST(ProgressLine, IsErasedWhenASignalEndsTheProgram) {
    Copying c;
    c.start();
    ASSERT_EQ(::kill(c.program->pid(), SIGTERM), 0);
    EXPECT_TRUE(killedby(c.program->waitstatus(20s), SIGTERM));
    const auto s = c.screen(0, 80, 25);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_FALSE(progressrow(s->row(row))) << "row " << row << "\n" << s->dump();
    }
}

TEST(ProgressLine, IsErasedBeforeTheRunTimeErrorReport) {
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
