// The command line's help, version and usage errors.
#include <gtest/gtest.h>

#include <sstream>

#include "cli_support.h"

using namespace clitest;

namespace {

TEST(CliUsage, HelpShowsEveryCommandAndOneLinePerOption) {
    TempDir tmp;
    const ProgramRun r = runtandrel({"--help"}, tmp.path());
    expectquiet(r);
    // Each synopsis line is searched with its indent and its newline, so an option added to a
    // command's usage has to be added here too.
    for (const char* line :
         {"  tandrel cut FILE (--size SIZE | --pieces N) [--parity M] [OPTION]...\n",
          "  tandrel cut FILE (--fill DIR... | --disks) [--parity M] [OPTION]...\n",
          "  tandrel cut - --name NAME (--size SIZE | --fill DIR... | --disks)\n",
          "  tandrel paste PIECE [--from DIR...] [-o OUTPUT|-] [-f] [-v]\n",
          "  tandrel paste NAME --disks -o OUTPUT [-f]\n", "  tandrel list PIECE\n",
          "  tandrel verify PIECE\n", "  tandrel repair PIECE\n",
          "  tandrel --help | --version\n"}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line;
    }
    // The newline and two blanks before the option limit the count to the start of a line, so
    // mentions in the synopsis or in running text do not count. The trailing blanks end the
    // shorter names, and -o is looked for twice because it takes a DIR for cut and an OUTPUT for
    // paste.
    for (const char* option : {"--size SIZE", "--pieces N", "--fill DIR...", "--disks ",
                               "--name NAME", "--from DIR...", "--parity M", "-o DIR", "-o OUTPUT",
                               "--no-checksum", "-f ", "-v ", "--help ", "--version "}) {
        EXPECT_EQ(occurrences(r.out, std::string("\n  ") + option), 1) << option;
    }
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        // At most 79 characters, so that no line wraps on a terminal of 80 columns.
        EXPECT_LT(line.size(), 80u) << line;
    }
}

TEST(CliUsage, VersionIsTheProjectVersion) {
    TempDir tmp;
    const ProgramRun r = runtandrel({"--version"}, tmp.path());
    expectquiet(r);
    // The version is written out here, so a new release has to change this line as well.
    EXPECT_EQ(r.out, "tandrel 3.0\n");
}

// One wrong command line and the complaint it must cause. The message leaves out the "tandrel: "
// before it and the hint after it, which the test adds: {"verify"} must print "tandrel: verify:
// missing PIECE" and then the hint line.
struct UsageCase {
    std::vector<std::string> args;
    const char* message;
};

// GoogleTest uses this to print the parameter of a failing case as the words of its command line;
// without it the report would show raw bytes. It has to stay in the namespace of UsageCase to be
// found.
std::ostream& operator<<(std::ostream& out, const UsageCase& c) {
    for (const std::string& a : c.args) {
        out << a << ' ';
    }
    return out;
}

class CliUsageError : public testing::TestWithParam<UsageCase> {};

TEST_P(CliUsageError, SaysWhatIsWrongAndPointsToHelp) {
    TempDir tmp;
    // The file really exists, so for a line such as cut f.bin --size 3 -x the options alone are
    // the reason to refuse.
    tmp.file("f.bin", "0123456789");
    const ProgramRun r = runtandrel(GetParam().args, tmp.path());
    // Usage errors exit with 2, while a run that fails at its work exits with 1, as expectfailure
    // checks. Scripts can tell the two apart.
    EXPECT_EQ(r.exitcode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string("tandrel: ") + GetParam().message + "\n" + Hint);
    // Still only the source in the directory: the arguments must be judged before anything is
    // written, even where a valid --size stands beside the wrong option.
    EXPECT_EQ(names(tmp.path()), std::vector<std::string>{"f.bin"});
}

// The cases have no names of their own, so GoogleTest numbers them by position, and one inserted
// in the middle renumbers those after it. The pieces named, such as f.pr1, do not exist in the
// directory: the complaint must be about the arguments, not about a missing file. Both ways of
// giving a value occur, --pieces 100 and --pieces=1, and --fill a b -o c shows that the list of
// directories ends at the next option.
INSTANTIATE_TEST_SUITE_P(
    Table, CliUsageError,
    testing::Values(
        UsageCase{{"split", "f.bin"}, "unknown command 'split'"},
        UsageCase{{"--frobnicate"}, "unknown option '--frobnicate'"},
        UsageCase{{"cut"}, "cut: missing FILE"},
        UsageCase{{"cut", "f.bin"}, "cut: give --size SIZE, --pieces N, --fill DIR... or --disks"},
        UsageCase{{"cut", "f.bin", "--size", "3", "--pieces", "2"},
                  "cut: --size, --pieces, --fill and --disks exclude each other"},
        UsageCase{{"cut", "f.bin", "--disks", "--size", "3"},
                  "cut: --size, --pieces, --fill and --disks exclude each other"},
        UsageCase{{"cut", "f.bin", "--size", "0"},
                  "invalid piece size '0': a whole number of bytes of at least 1, with K, M, G, "
                  "T or KB, MB, GB, TB, or one of fat32, cd, dvd or bd"},
        UsageCase{{"cut", "f.bin", "--size", "1.5K"},
                  "invalid piece size '1.5K': a whole number of bytes of at least 1, with K, M, "
                  "G, T or KB, MB, GB, TB, or one of fat32, cd, dvd or bd"},
        UsageCase{{"cut", "f.bin", "--size", "floppy"},
                  "invalid piece size 'floppy': a whole number of bytes of at least 1, with K, "
                  "M, G, T or KB, MB, GB, TB, or one of fat32, cd, dvd or bd"},
        UsageCase{{"cut", "f.bin", "--fill"}, "cut: --fill needs a DIR, one for each piece"},
        UsageCase{{"cut", "f.bin", "--fill", "a", "b", "-o", "c"},
                  "cut: -o is not for --fill: the pieces go to the directories given"},
        UsageCase{{"cut", "f.bin", "--disks", "-o", "c"},
                  "cut: -o is not for --disks: the pieces go to the disks"},
        UsageCase{{"cut", "f.bin", "--name", "b", "--size", "3"},
                  "cut: --name names the pieces of standard input (cut - --name NAME)"},
        UsageCase{{"cut", "-", "--size", "1M"},
                  "cut: standard input has no name: give --name NAME for its pieces"},
        UsageCase{{"cut", "-", "--name", "b", "--pieces", "3"},
                  "cut: --pieces needs the size of the file, which standard input does not "
                  "tell: give --size SIZE"},
        UsageCase{{"cut", "-", "--name", "a/b", "--size", "3"},
                  "invalid name 'a/b': a file name of the pieces, without a directory"},
        UsageCase{{"cut", "-", "--name", "b", "--disks", "--parity", "1"},
                  "cut: --parity with --disks needs a FILE: the recovery pieces of standard "
                  "input are coded from its data pieces once it has ended, and those disks are "
                  "gone by then"},
        UsageCase{{"paste", "f.pr1", "--from"}, "paste: --from needs a DIR where pieces are"},
        UsageCase{{"paste", "f.pr1", "--from", "a", "--disks", "-o", "g"},
                  "paste: --from and --disks exclude each other"},
        UsageCase{{"paste", "f", "--disks"},
                  "paste: --disks needs -o OUTPUT, a file: the disks may come in any order"},
        UsageCase{{"paste", "f", "--disks", "-o", "-"},
                  "paste: --disks needs -o OUTPUT, a file: the disks may come in any order"},
        UsageCase{{"list", "f.pr1", "--disks"}, "option '--disks' is not for list"},
        UsageCase{{"paste", "f.pr1", "--fill", "a"}, "option '--fill' is not for paste"},
        UsageCase{{"cut", "f.bin", "--pieces", "100"},
                  "invalid number of pieces '100': a whole number from 2 to 99"},
        UsageCase{{"cut", "f.bin", "--pieces=1"},
                  "invalid number of pieces '1': a whole number from 2 to 99"},
        UsageCase{{"cut", "f.bin", "--size"}, "option '--size' needs a value"},
        UsageCase{{"cut", "f.bin", "g.bin", "--size", "3"}, "cut: one FILE only, not also 'g.bin'"},
        UsageCase{{"paste", "f.pr1", "--checksum"}, "option '--checksum' is not for paste"},
        UsageCase{{"verify", "f.pr1", "--no-checksum"}, "option '--no-checksum' is not for verify"},
        UsageCase{{"list", "f.pr1", "-f"}, "option '-f' is not for list"},
        UsageCase{{"verify"}, "verify: missing PIECE"},
        UsageCase{{"paste", "f.pr1", "-o"}, "option '-o' needs a value"},
        UsageCase{{"cut", "f.bin", "--size", "3", "-x"}, "unknown option '-x'"}));

}  // namespace
