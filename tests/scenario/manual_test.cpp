// The manual page: it renders without a warning, and its way of joining the
// pieces without Tandrel gives back the file that Tandrel cut.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "cut_steps.h"
#include "readbytes.h"
#include "runprogram.h"
#include "scenario.h"
#include "tempdir.h"

using namespace cutsteps;

namespace {

const fs::path Manual = TANDREL_MANUAL;

struct Formatter {
    const char* name;
    std::string command;
};

std::ostream& operator<<(std::ostream& out, const Formatter& f) {
    return out << f.name;
}

class ManualRender : public testing::TestWithParam<Formatter> {};

TEST_P(ManualRender, WritesNoWarning) {
    const ProgramRun run = runshell(
        GetParam().command + " " + shellquote(Manual.string()) + " 2>&1", fs::current_path());
    EXPECT_EQ(run.exitcode, 0);
    EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(Formatters, ManualRender,
                         testing::Values(Formatter{"groff", "groff -man -Tutf8 -ww -z"},
                                         Formatter{"mandoc", "mandoc -Tlint"}));

/// The command of the manual's example line that contains `marker`, as a
/// shell reads it: the prompt, font changes and escapes taken out.
std::string examplecommand(std::string_view marker) {
    const std::string text = readbytes(Manual);
    const auto at = text.find(marker);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no example with " << marker << " in " << Manual;
        return {};
    }
    const auto begin = text.rfind('\n', at) + 1;
    std::string line = text.substr(begin, text.find('\n', at) - begin);
    std::string command;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\') {
            command += line[i];
        } else if (line.compare(i, 3, "\\fB") == 0 || line.compare(i, 3, "\\fP") == 0) {
            i += 2;
        } else if (line.compare(i, 2, "\\-") == 0) {
            command += '-';
            ++i;
        } else {
            ADD_FAILURE() << "an escape the test does not know in: " << line;
            return {};
        }
    }
    EXPECT_EQ(command.substr(0, 2), "$ ") << command;
    return command.substr(2);
}

/// The source film.mkv of `size` bytes in `dir`, cut by the dialogue into
/// `count` pieces beside it.
void cutfilm(const TempDir& dir, std::int64_t size, const char* count) {
    dir.patterned("film.mkv", size);
    Scenario s = Scenario::withDriveC(dir.path());
    startcut(s, "C:\\film.mkv", '3');
    piececount(s, count);
    s.key('y');
    s.expect("Successfull end of cutting...");
    endcut(s);
}

struct JoinCase {
    std::int64_t size;
    const char* count;
    int pieces;
};

std::ostream& operator<<(std::ostream& out, const JoinCase& c) {
    return out << c.size << " bytes in " << c.pieces << " pieces";
}

class ManualJoin : public testing::TestWithParam<JoinCase> {};

TEST_P(ManualJoin, LoopOverBothPatternsGivesBackTheFile) {
    const JoinCase& c = GetParam();
    TempDir dir;
    cutfilm(dir, c.size, c.count);
    ASSERT_TRUE(fs::exists(dir.path() / ("film" + suffix(c.pieces))));
    fs::remove(dir.path() / "film.mkv");

    const std::string loop = examplecommand("do tail \\-c +16");
    runshell(loop + " 2>/dev/null", dir.path());
    EXPECT_TRUE(readbytes(dir.path() / "film.mkv") == patternbytes(0, c.size));
}

INSTANTIATE_TEST_SUITE_P(Series, ManualJoin,
                         testing::Values(JoinCase{3000, "3", 3}, JoinCase{12000, "12", 12}));

TEST(ManualJoin, CatOfEveryPieceTakesTheHeadersAndPutsPiece10First) {
    TempDir dir;
    cutfilm(dir, 12000, "12");
    std::string expected;
    for (const int n : {10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        expected += readbytes(dir.path() / ("film" + suffix(n)));
    }
    const ProgramRun run = runshell("cat film.p*", dir.path());
    EXPECT_EQ(run.exitcode, 0);
    EXPECT_TRUE(run.out == expected);
    EXPECT_EQ(run.out.size(), 12000u + 12 * 15);
}

}  // namespace
