// tandrel paste: the series rebuilt into a file or a pipe, and its refusals.
#include <gtest/gtest.h>

#include <fstream>

#include "cli_support.h"
#include "exfatmount.h"

using namespace clitest;

namespace {

/// film.mkv of `size` patterned bytes cut into `pieces` pieces in tmp/p.
void cutfilm(const TempDir& tmp, std::int64_t size, int pieces, bool checksum = false) {
    tmp.patterned("film.mkv", size);
    tmp.dir("p");
    std::vector<std::string> args{"cut", "film.mkv", "--pieces", std::to_string(pieces), "-o", "p"};
    // The choice is always passed explicitly, so these tests do not depend on what a cut does by
    // default.
    args.push_back(checksum ? "--checksum" : "--no-checksum");
    expectquiet(runtandrel(args, tmp.path()));
    // fs::remove does not mind a missing file, so after this p holds no checksum file in either
    // case. Tests that keep the default then expect the paste to report the data as unchecked.
    if (!checksum) {
        fs::remove(tmp.path() / "p" / "film.sha256");
    }
}

TEST(CliPaste, RebuildsTheFileFromAnyOfItsPieces) {
    TempDir tmp;
    cutfilm(tmp, 100000, 12);
    // Twelve pieces take the names past .pr9 to .p12, so both forms of suffix are tried.
    // p/film.mkv does not exist: the original's name alone is enough to find the series.
    for (const char* named : {"p/film.pr1", "p/film.p12", "p/film.pr7", "p/film", "p/film.mkv"}) {
        fs::remove(tmp.path() / "back.mkv");
        expectunchecked(runtandrel({"paste", named, "-o", "back.mkv"}, tmp.path()),
                        "p/film.sha256");
        EXPECT_TRUE(readbytes(tmp.path() / "back.mkv") == patternbytes(0, 100000)) << named;
    }
}

TEST(CliPaste, WritesIntoAPipeWithDash) {
    TempDir tmp;
    cutfilm(tmp, 3 << 20, 5);
    // With -o - standard output carries nothing but the data, and messages go to standard error,
    // so r.out can be compared byte for byte.
    const ProgramRun r = runtandrel({"paste", "p/film.pr1", "-o", "-"}, tmp.path());
    expectunchecked(r, "p/film.sha256");
    EXPECT_TRUE(r.out == patternbytes(0, 3 << 20));
    // The exit code of a pipeline is that of its last command, here cmp, which prints nothing and
    // returns 0 only if the piped bytes equal film.mkv.
    const ProgramRun piped =
        runshell(std::string(TANDREL_BIN) + " paste p/film -o - | cmp - film.mkv", tmp.path());
    expectunchecked(piped, "p/film.sha256");
}

TEST(CliPaste, VerboseNamesEachPieceAsItIsRead) {
    TempDir tmp;
    // Pieces are filled evenly with the size rounded up: 10 bytes in 3 pieces give 4, 4 and 2. The
    // paste is given piece 2 but must still report piece 1 first.
    cutfilm(tmp, 10, 3);
    const ProgramRun r = runtandrel({"paste", "p/film.pr2", "-v", "-o", "-"}, tmp.path());
    EXPECT_EQ(r.exitcode, 0);
    EXPECT_EQ(r.out, patternbytes(0, 10));
    EXPECT_EQ(r.err,
              "tandrel: p/film.sha256: not found: nothing checks that the data pasted is the "
              "original's\n"
              "tandrel: read p/film.pr1, 4 data bytes\n"
              "tandrel: read p/film.pr2, 4 data bytes\n"
              "tandrel: read p/film.pr3, 2 data bytes, the last\n");
}

TEST(CliPaste, StopsAfterThePieceFlaggedLast) {
    TempDir tmp;
    cutfilm(tmp, 100, 4);
    // Piece 4 carries the last flag, so the paste must not read on to this file. It has no valid
    // header, and reading it as a piece would make the paste fail.
    tmp.file("p/film.pr5", "a left-over file");
    expectunchecked(runtandrel({"paste", "p/film.pr1", "-o", "back"}, tmp.path()), "p/film.sha256");
    EXPECT_EQ(readbytes(tmp.path() / "back"), patternbytes(0, 100));
}

TEST(CliPaste, NamesTheOriginalFromItsChecksumFile) {
    TempDir tmp;
    cutfilm(tmp, 5000, 3, true);
    tmp.dir("into");
    // Without -o the output is the name in the checksum file, placed in the working directory. The
    // source has to go first, or the paste would refuse to overwrite it.
    fs::remove(tmp.path() / "film.mkv");
    expectquiet(runtandrel({"paste", "p/film.pr1"}, tmp.path()));
    EXPECT_EQ(readbytes(tmp.path() / "film.mkv"), patternbytes(0, 5000));
    // An output that is a directory receives the file under the original's name.
    expectquiet(runtandrel({"paste", "p/film.pr1", "-o", "into"}, tmp.path()));
    EXPECT_EQ(readbytes(tmp.path() / "into" / "film.mkv"), patternbytes(0, 5000));
}

TEST(CliPaste, NeedsAnOutputWhenNoChecksumFileNamesTheOriginal) {
    TempDir tmp;
    cutfilm(tmp, 100, 2);
    const ProgramRun r = runtandrel({"paste", "p/film.pr1"}, tmp.path());
    // A missing -o is an error in the command line, so it exits with 2 and the usage hint, unlike
    // refusals about the pieces, which exit with 1.
    EXPECT_EQ(r.exitcode, 2);
    EXPECT_EQ(r.err,
              "tandrel: paste: name the rebuilt file with -o OUTPUT (no checksum file names the "
              "original)\n" +
                  std::string(Hint));
}

// One way to damage a sound series of five pieces, and the message it must lead to. Empty contents
// mean removal, so this table cannot describe a piece file of zero bytes.
struct DamageCase {
    const char* name;
    const char* piece;     ///< the piece file changed, in p/
    std::string contents;  ///< its new contents; empty: removed
    const char* message;
};

// GoogleTest prints a failing parameter through this operator; without it the report would show
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const DamageCase& c) {
    return out << c.name;
}

class CliPasteRefusal : public testing::TestWithParam<DamageCase> {};

TEST_P(CliPasteRefusal, SaysWhichPieceAndWritesNothing) {
    const DamageCase& c = GetParam();
    TempDir tmp;
    // 1000 bytes make five pieces of 200, so each piece number in the table exists before the
    // damage. The paste is always started from piece 1, which no row touches.
    cutfilm(tmp, 1000, 5);
    const fs::path damaged = tmp.path() / "p" / c.piece;
    if (c.contents.empty()) {
        fs::remove(damaged);
    } else {
        tmp.file(fs::path("p") / c.piece, c.contents);
    }
    expectfailure(runtandrel({"paste", "p/film.pr1", "-o", "back"}, tmp.path()), c.message);
    EXPECT_FALSE(fs::exists(tmp.path() / "back"));
}

// The 19-byte strings are a 15-byte header (length byte, 8 letters, length byte, 4 of version,
// last flag) and 4 data bytes. The length is given because the zero flag would end a C string, and
// the literals are split because a hex escape swallows the hex digits after it, such as the "da"
// of data. The magic is judged before the size: "not a piece" is 12 bytes and foreign, while 9
// correct bytes are truncated. With piece 5 gone no later piece exists, hence the different
// message.
INSTANTIATE_TEST_SUITE_P(
    Table, CliPasteRefusal,
    testing::Values(DamageCase{"Missing", "film.pr3", "", "p/film.pr3: missing"},
                    DamageCase{"Foreign", "film.pr4", "just some text file",
                               "p/film.pr4: foreign file: its header is not that of a piece "
                               "(no TANDRELX)"},
                    DamageCase{"LowerCaseMagic", "film.pr2",
                               std::string("\x08tandrelx\x04"
                                           "3.0 \x00"
                                           "data",
                                           19),
                               "p/film.pr2: foreign file: its header is not that of a piece "
                               "(no TANDRELX)"},
                    DamageCase{"LengthByteNotEight", "film.pr3",
                               std::string("\x09TANDRELX\x04"
                                           "3.0 \x00"
                                           "data",
                                           19),
                               "p/film.pr3: foreign file: its header is not that of a piece "
                               "(no TANDRELX)"},
                    DamageCase{"ShortAndForeign", "film.pr2", "not a piece\n",
                               "p/film.pr2: foreign file: its header is not that of a piece "
                               "(no TANDRELX)"},
                    DamageCase{"ShorterThanAHeader", "film.pr2", "\x08TANDRELX",
                               "p/film.pr2: truncated: 9 bytes, shorter than a header (15)"},
                    DamageCase{"NoLastPiece", "film.pr5", "",
                               "p/film.pr5: missing: no piece up "
                               "to film.pr4 is flagged last"}));

TEST(CliPaste, TakesTheSeriesOfTheNameGivenBesideOneOfAShorterName) {
    TempDir tmp;
    tmp.patterned("backup.tar.gz", 3000);
    tmp.file("backup.bin", "the shorter name's own bytes");
    expectquiet(runtandrel({"cut", "backup.tar.gz", "--pieces", "3"}, tmp.path()));
    expectquiet(runtandrel({"cut", "backup.bin", "--pieces", "2"}, tmp.path()));
    // A cut drops only the last extension, so backup.tar.gz becomes backup.tar.pr1 and backup.bin
    // becomes backup.pr1. Both series must really stand side by side, or the cases below would
    // prove nothing.
    ASSERT_TRUE(fs::exists(tmp.path() / "backup.tar.pr3"));
    ASSERT_TRUE(fs::exists(tmp.path() / "backup.pr2"));
    // backup.tar is the hard case: dropping its extension, as is done for film.mkv, would lead to
    // the series backup. The name exactly as given has to win.
    const struct {
        const char* named;
        std::string data;
    } cases[] = {
        {"backup.tar", patternbytes(0, 3000)},
        {"backup.tar.pr2", patternbytes(0, 3000)},
        {"backup", "the shorter name's own bytes"},
        {"backup.pr1", "the shorter name's own bytes"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = runtandrel({"paste", c.named, "-o", "-"}, tmp.path());
        EXPECT_EQ(r.exitcode, 0) << c.named << ": " << r.err;
        EXPECT_TRUE(r.out == c.data) << c.named;
    }
}

TEST(CliPaste, APieceChangedWhileThePasteRunsStopsIt) {
    // The paste writes into a pipe that is read only once piece 3 has been
    // changed: it is then still in piece 1, which is larger than a pipe holds.
    const struct {
        const char* what;
        const char* change;  ///< a shell command run in the directory
    } cases[] = {
        {"replaced by another file", "cp p/film.pr3 p/copy && mv p/copy p/film.pr3"},
        {"cut short in place", "truncate -s 1000 p/film.pr3"},
        {"written over in place",
         "dd if=/dev/zero of=p/film.pr3 bs=1 seek=500 count=9 "
         "conv=notrunc 2>/dev/null"},
    };
    // The first change puts identical bytes under the name in another file, and the third keeps
    // both the file and its size, so comparing only contents or only sizes would miss one of them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        cutfilm(tmp, 12 << 20, 3);
        // head returns only once data has arrived, so the paste is under way when the change is
        // made; cat then drains the pipe to let it run on. Exit code and messages go through files
        // because standard output is the pipe, and they are read after the whole pipeline has
        // ended.
        const ProgramRun r = runshell("(" + std::string(TANDREL_BIN) +
                                          " paste p/film -o - 2>err; echo $? >status) | "
                                          "{ head -c 1000 >/dev/null; " +
                                          c.change + "; cat >/dev/null; }; cat status err",
                                      tmp.path());
        EXPECT_EQ(r.out,
                  "1\n"
                  "tandrel: p/film.sha256: not found: nothing checks that the data pasted is the "
                  "original's\n"
                  "tandrel: p/film.pr3: changed while the paste ran\n");
    }
}

TEST(CliPaste, ASeriesGoesNoFurtherThanPiece99) {
    TempDir tmp;
    tmp.dir("p");
    // A valid header without the last flag and one data byte: every piece is sound, and the series
    // fails only because none of the 99 ends it.
    const std::string notlast = cutsteps::header(false) + "x";
    for (int n = 1; n <= 99; ++n) {
        tmp.file("p/s" + cutsteps::suffix(n), notlast);
    }
    expectfailure(runtandrel({"paste", "p/s.pr1", "-o", "back"}, tmp.path()),
                  "p/s.p99: not flagged last, and a series ends at piece 99");
    EXPECT_FALSE(fs::exists(tmp.path() / "back"));
}

TEST(CliPaste, AnOtherVersionTextIsAccepted) {
    TempDir tmp;
    tmp.dir("p");
    // 18 bytes: the 15-byte header with 9.9x in its four version bytes, the last flag set, then
    // abc. The literal is split before abc because all three letters are hex digits and would join
    // the escape.
    tmp.file("p/v.pr1", std::string("\x08TANDRELX\x04"
                                    "9.9x\x01"
                                    "abc",
                                    18));
    expectunchecked(runtandrel({"paste", "p/v.pr1", "-o", "back"}, tmp.path()), "p/v.sha256");
    EXPECT_EQ(readbytes(tmp.path() / "back"), "abc");
}

TEST(CliPaste, RefusesAnExistingOutputWithoutForceAndReplacesItWithForce) {
    TempDir tmp;
    cutfilm(tmp, 1000, 3);
    tmp.file("back", "precious");
    // The second name keeps hold of the old file's contents and shows below how -f overwrites:
    // link still reads "precious", so the new data went into a new file that took over the name
    // back, not into the old file.
    fs::create_hard_link(tmp.path() / "back", tmp.path() / "link");
    expectfailure(runtandrel({"paste", "p/film.pr1", "-o", "back"}, tmp.path()),
                  "back: exists already (-f overwrites it)");
    EXPECT_EQ(readbytes(tmp.path() / "back"), "precious");
    expectunchecked(runtandrel({"paste", "p/film.pr1", "-o", "back", "-f"}, tmp.path()),
                    "p/film.sha256");
    EXPECT_EQ(readbytes(tmp.path() / "back"), patternbytes(0, 1000));
    EXPECT_EQ(readbytes(tmp.path() / "link"), "precious");
    EXPECT_EQ(names(tmp.path()), (std::vector<std::string>{"back", "film.mkv", "link", "p"}));
}

TEST(CliPaste, NeverWritesOverAPieceEvenWithForce) {
    TempDir tmp;
    cutfilm(tmp, 1000, 3);
    const std::string piece2 = readbytes(tmp.path() / "p" / "film.pr2");
    // The symbolic link has a name unlike any piece, so the refusal has to follow it to the file
    // it points to. -f lifts only the refusal of an existing output, not this one.
    fs::create_symlink("p/film.pr2", tmp.path() / "alias");
    for (const char* output : {"p/film.pr2", "alias"}) {
        expectfailure(
            runtandrel({"paste", "p/film.pr1", "-o", output, "-f"}, tmp.path()),
            std::string(output) + ": is one of the pieces: a paste never writes over them");
    }
    // The shell opens piece 3 before the program starts, so the program has to recognise the piece
    // from its standard output alone. Appending matters: with a single > the shell itself would
    // already have emptied the piece.
    const ProgramRun r =
        runshell(std::string(TANDREL_BIN) + " paste p/film.pr1 -o - >> p/film.pr3", tmp.path());
    expectfailure(r, "standard output: is one of the pieces: a paste never writes over them");
    EXPECT_EQ(readbytes(tmp.path() / "p" / "film.pr2"), piece2);
}

TEST(CliPaste, NoSpellingOfAPieceIsAnOutputWhereLetterCaseIsIgnored) {
    // exFAT through FUSE takes FILM.PR2 for film.pr2, yet gives the two
    // names two inodes.
    TempDir tmp;
    // Declared after tmp, so it is destroyed before the directory it is mounted in.
    const ExfatMount exfat(tmp);
    if (!exfat.mounted()) {
        GTEST_SKIP() << exfat.why_not();
    }
    tmp.patterned("film.mkv", 30000);
    expectquiet(
        runtandrel({"cut", "film.mkv", "--pieces", "3", "-o", "exfat", "--checksum"}, tmp.path()));
    // Contents before the refused pastes, in the order of the names; the loop that compares them
    // afterwards must list the names in the same order.
    std::vector<std::string> before;
    for (const char* name : {"film.pr1", "film.pr2", "film.pr3", "film.sha256"}) {
        before.push_back(readbytes(exfat.path() / name));
    }
    const std::string piece = ": is one of the pieces: a paste never writes over them";
    const std::string sums = ": is the checksum file of the pieces: a paste never writes over it";
    const struct {
        const char* output;
        std::string why;
    } cases[] = {
        {"exfat/FILM.PR2", piece},
        {"exfat/Film.pr1", piece},
        {"exfat/film.PR3", piece},
        {"exfat/FILM.SHA256", sums},
    };
    for (const auto& c : cases) {
        // The run with -v has no force, yet it must give the same reason and not merely say that
        // the output exists.
        for (const char* force : {"-f", "-v"}) {
            expectfailure(
                runtandrel({"paste", "exfat/film.pr1", "-o", c.output, force}, tmp.path()),
                c.output + c.why);
        }
    }
    std::size_t i = 0;
    for (const char* name : {"film.pr1", "film.pr2", "film.pr3", "film.sha256"}) {
        EXPECT_TRUE(readbytes(exfat.path() / name) == before[i++]) << name;
    }
    // A name that belongs to no piece is still a valid output on this mount. Reading it back as
    // back.mkv shows that letter case really is ignored here, without which the refusals above
    // would mean little.
    expectquiet(runtandrel({"paste", "exfat/film.pr1", "-o", "exfat/Back.mkv"}, tmp.path()));
    EXPECT_TRUE(readbytes(exfat.path() / "back.mkv") == patternbytes(0, 30000));
}

TEST(CliPaste, AFullOutputIsAFailureWithItsReason) {
    TempDir tmp;
    // The checksum file is kept so that the notice about unchecked data does not appear beside the
    // one failure expected.
    cutfilm(tmp, 1000, 3, true);
    // On Linux every write to /dev/full fails with "No space left on device". At 1000 bytes the
    // output may sit in a buffer until the end, so an error on the final flush has to count too.
    const ProgramRun r =
        runshell(std::string(TANDREL_BIN) + " paste p/film.pr1 -o - > /dev/full", tmp.path());
    expectfailure(r, "standard output: No space left on device");
}

TEST(CliPaste, RefusesANonRegularOutput) {
    TempDir tmp;
    cutfilm(tmp, 100, 2);
    // -f replaces regular files only; a device given by name is refused even with it, whereas -o -
    // may write to one that the shell has opened.
    expectfailure(runtandrel({"paste", "p/film.pr1", "-o", "/dev/null", "-f"}, tmp.path()),
                  "/dev/null: exists and is not a regular file");
}

}  // namespace

namespace {

TEST(CliSignal, ASignalDuringAPasteKeepsTheOldFileAndLeavesNoPartOfTheNew) {
    TempDir tmp;
    {
        // Seeking to the last byte of 1 GiB and writing only that makes a sparse file that takes
        // hardly any disk space. The inner scope closes it before the cut reads it.
        std::ofstream big(tmp.path() / "big.bin", std::ios::binary);
        big.seekp((1LL << 30) - 1);
        big.put('x');
    }
    // 1 GiB in pieces of 300M makes four, enough data for the paste to be still writing when the
    // signal arrives.
    expectquiet(runtandrel({"cut", "big.bin", "--size", "300M", "--checksum"}, tmp.path()));
    fs::remove(tmp.path() / "big.bin");
    tmp.file("back", "the old file");
    // The paste writes to a hidden file whose name starts with .back. and the loop waits for it,
    // so the signal lands after writing has begun. ls -A lists hidden files too, which would show
    // a part left behind.
    const ProgramRun r = runshell(std::string(TANDREL_BIN) +
                                      " paste big.pr1 -o back -f & pid=$!\n"
                                      "while [ -z \"$(ls -A | grep '^\\.back\\.')\" ]; do "
                                      "sleep 0.001; done\n"
                                      "kill -TERM $pid; wait $pid; echo $?; ls -A",
                                  tmp.path());
    // 143 is 128 + 15, the shell's code for an end by SIGTERM. The listing has the old back and
    // the series but no .back. file.
    EXPECT_EQ(r.out, "143\nback\nbig.pr1\nbig.pr2\nbig.pr3\nbig.pr4\nbig.sha256\n");
    EXPECT_EQ(readbytes(tmp.path() / "back"), "the old file");
}

}  // namespace
