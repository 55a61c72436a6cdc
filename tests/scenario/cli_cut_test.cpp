// tandrel cut: pieces by size and by number, their limits and refusals.
#include <gtest/gtest.h>

#include <fstream>

#include "cli_support.h"

using namespace clitest;

namespace {

TEST(CliCut, BySizeMakesPiecesOfThatManyDataBytesInTheCurrentDirectory) {
    TempDir tmp;
    tmp.patterned("film.mkv", 10000);
    expectquiet(runtandrel({"cut", "film.mkv", "--size", "3000"}, tmp.path()));
    expectcut(tmp.path(), "film", 10000, 3000);
    EXPECT_TRUE(fs::exists(tmp.path() / "film.sha256"));
}

TEST(CliCut, WritesTheChecksumFileUnlessToldNotTo) {
    const struct {
        std::vector<std::string> options;
        bool sums;
    } cases[] = {{{}, true},
                 {{"--checksum"}, true},
                 {{"--no-checksum"}, false},
                 {{"--no-checksum", "--checksum"}, true},
                 {{"--checksum", "--no-checksum"}, false}};
    for (const auto& c : cases) {
        TempDir tmp;
        tmp.patterned("film.mkv", 1000);
        std::vector<std::string> args{"cut", "film.mkv", "--pieces", "3"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        expectquiet(runtandrel(args, tmp.path()));
        EXPECT_EQ(names(tmp.path()),
                  c.sums
                      ? (std::vector<std::string>{"film.mkv", "film.pr1", "film.pr2", "film.pr3",
                                                  "film.sha256"})
                      : (std::vector<std::string>{"film.mkv", "film.pr1", "film.pr2", "film.pr3"}))
            << testing::PrintToString(c.options);
    }
}

TEST(CliCut, ByNumberCutsAsTheDialogueDoes) {
    // 1000 bytes in 7 pieces: six of 143 bytes and one of 142 (the piece
    // size is 1000 div 7 + 1); 10 bytes asked in 5 pieces make only 4.
    TempDir tmp;
    tmp.patterned("a.dat", 1000);
    tmp.patterned("b.dat", 10);
    expectquiet(runtandrel({"cut", "a.dat", "--pieces", "7"}, tmp.path()));
    expectquiet(runtandrel({"cut", "b.dat", "--pieces=5"}, tmp.path()));
    cutsteps::expectpieces(tmp.path(), "a", {143, 143, 143, 143, 143, 143, 142});
    cutsteps::expectpieces(tmp.path(), "b", {3, 3, 3, 1});
}

TEST(CliCut, SizeUnitsArePowersOf1024And1000) {
    TempDir tmp;
    tmp.patterned("k.bin", 5000);
    tmp.patterned("kb.bin", 5000);
    tmp.dir("out");
    expectquiet(runtandrel({"cut", "k.bin", "--size", "2K", "-o", "out"}, tmp.path()));
    expectquiet(runtandrel({"cut", "kb.bin", "--size=2KB", "-o", "out/"}, tmp.path()));
    cutsteps::expectpieces(tmp.path() / "out", "k", {2048, 2048, 904});
    cutsteps::expectpieces(tmp.path() / "out", "kb", {2000, 2000, 1000});
}

TEST(CliCut, KeepsTheRealNameOfAnyLengthWithoutItsLastExtension) {
    TempDir tmp;
    const std::string name = "My Holiday Video from the summer of 2025, part one.tar.gz";
    tmp.patterned(name, 300);
    expectquiet(runtandrel({"cut", name, "--pieces", "2"}, tmp.path()));
    cutsteps::expectpieces(tmp.path(), name.substr(0, name.size() - 3), {151, 149});
}

TEST(CliCut, VerboseNamesEachPieceAsItIsMade) {
    TempDir tmp;
    tmp.patterned("x.bin", 25);
    tmp.dir("p");
    const ProgramRun r = runtandrel({"cut", "-v", "x.bin", "--size", "10", "-o", "p"}, tmp.path());
    EXPECT_EQ(r.exitcode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "tandrel: made p/x.pr1, 10 data bytes\n"
              "tandrel: made p/x.pr2, 10 data bytes\n"
              "tandrel: made p/x.pr3, 5 data bytes, the last\n"
              "tandrel: made p/x.sha256\n");
}

struct RefusalCase {
    const char* name;
    std::int64_t size;              ///< bytes of the source "src.bin"
    std::vector<std::string> args;  ///< after "cut"
    const char* message;
};

std::ostream& operator<<(std::ostream& out, const RefusalCase& c) {
    return out << c.name;
}

class CliCutRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(CliCutRefusal, SaysWhyBeforeAnythingIsWritten) {
    const RefusalCase& c = GetParam();
    TempDir tmp;
    tmp.patterned("src.bin", c.size);
    tmp.file("plain.txt", "x");
    std::vector<std::string> args{"cut"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    expectfailure(runtandrel(args, tmp.path()), c.message);
    EXPECT_EQ(names(tmp.path()), (std::vector<std::string>{"plain.txt", "src.bin"}));
    EXPECT_EQ(readbytes(tmp.path() / "src.bin"), patternbytes(0, c.size));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CliCutRefusal,
    testing::Values(
        RefusalCase{"MoreThan99Pieces",
                    9901,
                    {"src.bin", "--size", "100"},
                    "src.bin: would make 100 pieces of 100 bytes: a series has at most 99"},
        RefusalCase{"OnePiece",
                    1000,
                    {"src.bin", "--size", "1000"},
                    "src.bin: fits into one piece of 1000 bytes: a cut makes at least 2 pieces"},
        RefusalCase{"OneByteFile",
                    1,
                    {"src.bin", "--pieces", "2"},
                    "src.bin: too small to cut: a file needs at least 2 bytes (it has 1)"},
        RefusalCase{"MissingFile",
                    10,
                    {"gone.bin", "--pieces", "2"},
                    "gone.bin: No such file or directory"},
        RefusalCase{"Directory", 10, {".", "--pieces", "2"}, ".: Is a directory"},
        RefusalCase{"MissingDestination",
                    10,
                    {"src.bin", "--pieces", "2", "-o", "nowhere"},
                    "nowhere: No such file or directory"},
        RefusalCase{"DestinationNotADirectory",
                    10,
                    {"src.bin", "--pieces", "2", "-o", "plain.txt"},
                    "plain.txt: not a directory"},
        RefusalCase{"StandardInputIntoAFile",
                    10,
                    {"-", "--name", "src", "--size", "5", "-o", "plain.txt"},
                    "plain.txt: not a directory"}));

TEST(CliCut, ANameTooLongForTheFileSystemIsRefusedBeforeAnythingIsWritten) {
    // 251 bytes: the pieces' names take 255, the most ext4 and tmpfs hold;
    // NAME.sha256 and -f's temporary names would take more.
    const std::string base(251, 'n');
    const struct {
        std::vector<std::string> options;
        std::string refused;  ///< the name refused, empty when the cut is made
    } cases[] = {
        {{}, base + ".sha256"},
        {{"-f", "--no-checksum"}, "." + base + ".pr1.tandrel"},
        {{"--no-checksum"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.options));
        TempDir tmp;
        tmp.patterned(base, 100);
        std::vector<std::string> args{"cut", base, "--pieces", "2", "-v"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ProgramRun r = runtandrel(args, tmp.path());
        if (c.refused.empty()) {
            EXPECT_EQ(r.exitcode, 0) << r.err;
            cutsteps::expectpieces(tmp.path(), base, {51, 49});
            continue;
        }
        const std::string force = !c.options.empty() && c.options.front() == "-f"
                                      ? "; -f writes each new file under such a name until the "
                                        "cut is complete"
                                      : "";
        expectfailure(
            r, c.refused + ": the file system refuses this name (File name too long)" + force);
        EXPECT_EQ(names(tmp.path()), std::vector<std::string>{base});
    }
}

TEST(CliCut, AHiddenFileKeepsItsWholeNameInItsPieces) {
    TempDir tmp;
    tmp.patterned(".hidden", 300);
    expectquiet(runtandrel({"cut", ".hidden", "--pieces", "2"}, tmp.path()));
    cutsteps::expectpieces(tmp.path(), ".hidden", {151, 149});
    EXPECT_TRUE(readbytes(tmp.path() / ".hidden.sha256").find("\n# name: .hidden\n") !=
                std::string::npos);
    fs::rename(tmp.path() / ".hidden", tmp.path() / "original");
    expectquiet(runtandrel({"paste", ".hidden.pr2"}, tmp.path()));
    EXPECT_EQ(readbytes(tmp.path() / ".hidden"), patternbytes(0, 300));
}

TEST(CliCut, The99PiecesAreAllowed) {
    TempDir tmp;
    tmp.patterned("src.bin", 9900);
    expectquiet(runtandrel({"cut", "src.bin", "--size", "100"}, tmp.path()));
    expectcut(tmp.path(), "src", 9900, 100);
}

TEST(CliCut, RefusesToReplaceAnExistingPieceWithoutForce) {
    TempDir tmp;
    tmp.patterned("src.bin", 100);
    tmp.file("src.pr2", "keep me");
    expectfailure(runtandrel({"cut", "src.bin", "--pieces", "3"}, tmp.path()),
                  "src.pr2: exists already (-f overwrites it)");
    EXPECT_FALSE(fs::exists(tmp.path() / "src.pr1"));
    EXPECT_EQ(readbytes(tmp.path() / "src.pr2"), "keep me");
}

TEST(CliCut, ForceReplacesPiecesWithoutWritingIntoTheOldFiles) {
    // A hard link to the old piece keeps the old bytes: -f gives the name a
    // new file instead of overwriting the old one in place.
    TempDir tmp;
    tmp.patterned("src.bin", 100);
    tmp.file("src.pr2", "old piece");
    fs::create_hard_link(tmp.path() / "src.pr2", tmp.path() / "elsewhere");
    expectquiet(runtandrel({"cut", "src.bin", "--pieces", "3", "-f"}, tmp.path()));
    cutsteps::expectpieces(tmp.path(), "src", {34, 34, 32});
    EXPECT_EQ(readbytes(tmp.path() / "elsewhere"), "old piece");
}

TEST(CliCut, NeverReplacesItsSourceEvenWithForce) {
    // Cutting X.pr1 into its own directory: piece 1 would be the source.
    TempDir tmp;
    tmp.patterned("X.pr1", 3000);
    expectfailure(runtandrel({"cut", "X.pr1", "--pieces", "3", "-f"}, tmp.path()),
                  "X.pr1: is the file being cut: a piece never replaces its source");
    EXPECT_EQ(readbytes(tmp.path() / "X.pr1"), patternbytes(0, 3000));
    EXPECT_FALSE(fs::exists(tmp.path() / "X.pr2"));
}

TEST(CliCut, RefusesPiecesLargerThanTheLargestFileAllowed) {
    // The process's file-size limit (512-byte blocks) caps every piece.
    TempDir tmp;
    tmp.patterned("src.bin", 4000);
    const ProgramRun r = runshell(
        "ulimit -f 2 && exec " + std::string(TANDREL_BIN) + " cut src.bin --size 1100", tmp.path());
    expectfailure(r,
                  ".: pieces of 1115 bytes do not fit: the file-size limit of this process "
                  "(ulimit -f) allows files of at most 1024 bytes");
    EXPECT_FALSE(fs::exists(tmp.path() / "src.pr1"));
}

TEST(CliCut, AWriteThatFailsRemovesThePiecesMadeSoFar) {
    // A medium of 8 KiB passes the free-space check for 4060 bytes, but each
    // piece takes a whole 4 KiB page of it: the third piece finds it full.
    TempDir tmp;
    tmp.patterned("src.bin", 4000);
    tmp.dir("ro");
    const ProgramRun r = runmounting("mount -t tmpfs -o size=8k none ro 2>/dev/null || exit 77; " +
                                         std::string(TANDREL_BIN) +
                                         " cut src.bin --size 1000 -o ro; code=$?; ls ro; "
                                         "umount ro; exit $code",
                                     tmp.path());
    if (r.exitcode == 77) {
        GTEST_SKIP() << "no tmpfs mount here";
    }
    EXPECT_EQ(r.exitcode, 1);
    EXPECT_EQ(r.err, "tandrel: ro/src.pr3: No space left on device\n");
    EXPECT_EQ(r.out, "");  // nothing left in ro
}

}  // namespace

namespace {

TEST(CliSignal, ASignalDuringACutRemovesThePiecesMadeSoFar) {
    // A sparse source of 1 GiB cut with checksums takes about a second; the
    // signal comes as soon as the first piece exists.
    TempDir tmp;
    {
        std::ofstream big(tmp.path() / "big.bin", std::ios::binary);
        big.seekp((1LL << 30) - 1);
        big.put('x');
    }
    const ProgramRun r = runshell(std::string(TANDREL_BIN) +
                                      " cut big.bin --size 300M --checksum & pid=$!\n"
                                      "while [ ! -e big.pr1 ]; do sleep 0.001; done\n"
                                      "kill -TERM $pid; wait $pid; echo $?; ls",
                                  tmp.path());
    EXPECT_EQ(r.out, "143\nbig.bin\n");
    EXPECT_EQ(r.err.find("tandrel:"), std::string::npos) << r.err;
}

}  // namespace

namespace {

TEST(CliSpace, CutAndPasteRefuseAMediumWithoutRoomBeforeWriting) {
    // A medium of 16 KiB: a source of 20000 bytes does not fit as pieces,
    // and its pieces cut elsewhere do not fit as the rebuilt file.
    TempDir tmp;
    tmp.patterned("src.bin", 20000);
    tmp.dir("small");
    const std::string t = TANDREL_BIN;
    const ProgramRun r =
        runmounting("mount -t tmpfs -o size=16k none small 2>/dev/null || exit 77\n" + t +
                        " cut src.bin --pieces 2 -o small 2>&1; echo $?\n" + t +
                        " cut src.bin --pieces 2 >/dev/null && " + t +
                        " paste src.pr1 -o small/back 2>&1; echo $?\n"
                        "ls -A small; umount small",
                    tmp.path());
    if (r.exitcode == 77) {
        GTEST_SKIP() << "no tmpfs mount here";
    }
    EXPECT_EQ(r.out,
              "tandrel: small: not enough free space: 20030 bytes needed, 16384 free\n1\n"
              "tandrel: small: not enough free space: 20000 bytes needed, 16384 free\n1\n");
}

}  // namespace
