// The manual page: it renders without a warning, it says what `tandrel --help`
// says, and its way of joining the pieces without Tandrel gives back the file
// that Tandrel cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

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

/// The manual as text, one long line a paragraph, the overstrikes of bold
/// and underlined letters taken out.
std::string renderedmanual() {
    const ProgramRun run =
        runshell("mandoc -Tascii -Owidth=200 " + shellquote(Manual.string()), fs::current_path());
    EXPECT_EQ(run.exitcode, 0);
    std::string text;
    for (const char c : run.out) {
        if (c == '\b') {
            text.pop_back();
        } else {
            text += c;
        }
    }
    return text;
}

/// The lines of `text` between the heading `section` and the next heading,
/// without their indent, empty lines left out.
std::vector<std::string> sectionlines(const std::string& text, std::string_view section) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.front() != ' ') {
            inside = line == section;
        } else if (inside && line.find_first_not_of(' ') != std::string::npos) {
            lines.push_back(line.substr(line.find_first_not_of(' ')));
        }
    }
    return lines;
}

std::string lowercase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

/// The lines of `tandrel --help` that begin with `lead` after their indent of
/// two blanks, up to the two blanks that start their explanation, in lower
/// case as the manual writes the operands.
std::vector<std::string> helpentries(std::string_view lead) {
    const ProgramRun run = runtandrel({"--help"}, fs::current_path());
    EXPECT_EQ(run.exitcode, 0);
    std::vector<std::string> entries;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, 2 + lead.size(), "  " + std::string(lead)) == 0) {
            entries.push_back(lowercase(line.substr(2, line.find("  ", 2) - 2)));
        }
    }
    return entries;
}

TEST(ManualAndHelp, SynopsisIsTheUsageThatHelpPrints) {
    const std::vector<std::string> usage = helpentries("tandrel");
    EXPECT_EQ(usage.size(), 10u);
    EXPECT_EQ(sectionlines(renderedmanual(), "SYNOPSIS"), usage);
}

TEST(ManualAndHelp, EveryOptionOfHelpIsExplained) {
    const std::vector<std::string> options = helpentries("-");
    EXPECT_GE(options.size(), 8u);
    const std::vector<std::string> lines = sectionlines(renderedmanual(), "COMMAND LINE");
    for (const std::string& option : options) {
        const bool explained = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.compare(0, option.size(), option) == 0 &&
                   (l.size() == option.size() || l[option.size()] == ' ' ||
                    l[option.size()] == ',');
        });
        EXPECT_TRUE(explained) << "no entry for " << option << " under COMMAND LINE";
    }
}

TEST(ManualAndHelp, EveryExitStatusOfVerifyIsDocumented) {
    // verify tells apart a checked sound series (0), a failure (1), a usage
    // error (2), sound headers with nothing to check the data (3) and a
    // damaged series its recovery pieces rebuild (4).
    const ProgramRun help = runprogram({TANDREL_BIN, "--help"}, fs::current_path());
    const std::vector<std::string> lines = sectionlines(renderedmanual(), "EXIT STATUS");
    const auto command_line = std::find(lines.begin(), lines.end(), "The command line:");
    ASSERT_NE(command_line, lines.end());
    for (const char* status : {"0", "1", "2", "3", "4"}) {
        const bool listed = std::any_of(command_line, lines.end(), [&](const std::string& l) {
            return l.starts_with(std::string(status) + "   ");
        });
        EXPECT_TRUE(listed) << "no exit status " << status << " of the command line in the manual";
    }
    EXPECT_NE(help.out.find("Exit status: 0 success, 1 failure, 2 wrong usage; verify: 3 sound "
                            "headers but\nno NAME.sha256 to check the data, 4 damaged but "
                            "repairable.\n"),
              std::string::npos)
        << help.out;
}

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
