// Checksum files, list and verify: what sha256sum reads, and how a damaged
// series is named piece by piece.
#include <gtest/gtest.h>

#include "cli_support.h"

using namespace clitest;

namespace {

/// film.mkv of `size` patterned bytes cut with checksums into tmp/p.
void cutfilm(const TempDir& tmp, std::int64_t size, int pieces) {
    tmp.patterned("film.mkv", size);
    tmp.dir("p");
    // The commands run with the temporary directory as working directory, so names stay relative
    // and the messages the tests compare begin with p/. In the sizes expected below, a piece other
    // than the last holds size / pieces, rounded down, plus one byte: 20000 in 5 gives four pieces
    // of 4001 and a last one of 3996.
    expectquiet(
        runtandrel({"cut", "film.mkv", "--pieces", std::to_string(pieces), "-o", "p", "--checksum"},
                   tmp.path()));
}

/// The SHA-256 of a file, by sha256sum.
std::string sha256(const TempDir& tmp, const std::string& file) {
    // The digest is the first 64 characters of the output line. The name goes to the shell
    // unquoted, so pass only plain names; for a name with a backslash sha256sum also puts a
    // backslash before the digest, which would shift the cut.
    return runshell("sha256sum " + file, tmp.path()).out.substr(0, 64);
}

TEST(CliChecksum, SumsFileListsEveryPieceAndDescribesTheOriginal) {
    TempDir tmp;
    cutfilm(tmp, 10000, 3);
    // The whole file is compared, so wording, order and line ends all count. 10000 / 3 is 3333,
    // plus one gives the 3334 of piece data. The piece digests cover the piece files as they lie
    // on disk, header included, because sha256sum has to be able to check them.
    EXPECT_EQ(readbytes(tmp.path() / "p" / "film.sha256"),
              "# tandrel 3.0: check the pieces with sha256sum -c in their directory\n"
              "# name: film.mkv\n"
              "# size: 10000\n"
              "# sha256: " +
                  sha256(tmp, "film.mkv") +
                  "\n"
                  "# piece data: 3334\n" +
                  sha256(tmp, "p/film.pr1") + "  film.pr1\n" + sha256(tmp, "p/film.pr2") +
                  "  film.pr2\n" + sha256(tmp, "p/film.pr3") + "  film.pr3\n");
}

TEST(CliChecksum, Sha256sumPassesGoodPiecesAndFailsAChangedOne) {
    TempDir tmp;
    cutfilm(tmp, 50000, 4);
    // The listed names carry no directory, hence the cd. With --strict a badly formed line would
    // fail the run too, so this also shows that sha256sum accepts the # lines as comments.
    const ProgramRun good = runshell("cd p && sha256sum --strict -c film.sha256", tmp.path());
    EXPECT_EQ(good.exitcode, 0) << good.err;
    EXPECT_EQ(good.out, "film.pr1: OK\nfilm.pr2: OK\nfilm.pr3: OK\nfilm.pr4: OK\n");
    std::string bytes = readbytes(tmp.path() / "p" / "film.pr3");
    // One flipped bit leaves the size as it was, so only the digest can give the change away.
    bytes[1000] ^= 1;
    tmp.file("p/film.pr3", bytes);
    const ProgramRun bad = runshell("cd p && sha256sum -c film.sha256", tmp.path());
    EXPECT_EQ(bad.exitcode, 1);
    EXPECT_NE(bad.out.find("film.pr3: FAILED\n"), std::string::npos) << bad.out;
}

TEST(CliChecksum, EscapesANameAsSha256sumDoes) {
    TempDir tmp;
    tmp.dir("p");
    tmp.patterned("back\\slash.bin", 100);
    expectquiet(runtandrel({"cut", "back\\slash.bin", "--pieces", "2", "-o", "p", "--checksum"},
                           tmp.path()));
    // The single quotes keep the shell from taking the backslash as an escape; the file on disk is
    // back\slash.sha256, with one backslash.
    const ProgramRun r = runshell("cd p && sha256sum -c 'back\\slash.sha256'", tmp.path());
    EXPECT_EQ(r.exitcode, 0) << r.out << r.err;
    // With the original gone, the file read back below can only come from the paste. No -o is
    // given, so its name has to come back from the checksum file with the single backslash
    // restored.
    fs::remove(tmp.path() / "back\\slash.bin");
    expectquiet(runtandrel({"paste", "p/back\\slash.pr1"}, tmp.path()));
    EXPECT_EQ(readbytes(tmp.path() / "back\\slash.bin"), patternbytes(0, 100));
}

TEST(CliVerify, ASoundSeriesPasses) {
    TempDir tmp;
    cutfilm(tmp, 20000, 5);
    // Naming one piece is enough to have the whole series checked, and the report then speaks of
    // the series p/film.
    const ProgramRun r = runtandrel({"verify", "p/film.pr2"}, tmp.path());
    expectquiet(r);
    EXPECT_EQ(r.out, "p/film: 5 pieces, 20000 data bytes, every piece matches p/film.sha256\n");
}

TEST(CliVerify, NamesATruncatedAndAForeignPiece) {
    TempDir tmp;
    cutfilm(tmp, 20000, 5);
    const std::string piece2 = readbytes(tmp.path() / "p" / "film.pr2");
    // A piece file starts with 15 bytes of header, so 1015 bytes leave 1000 of the 4001 data
    // bytes. The header stays whole, which is why the piece counts as truncated and not as
    // foreign.
    tmp.file("p/film.pr2", piece2.substr(0, 1015));
    tmp.file("p/film.pr4", "#!/bin/sh\necho not a piece at all\n");
    const ProgramRun r = runtandrel({"verify", "p/film"}, tmp.path());
    EXPECT_EQ(r.exitcode, 1);
    EXPECT_EQ(r.out, "");
    // Both faults come from one run, and the order is part of the expectation: the foreign header
    // of piece 4 is named before the short data of piece 2.
    EXPECT_EQ(r.err,
              "tandrel: p/film.pr4: foreign file: its header is not that of a piece (no "
              "TANDRELX)\n"
              "tandrel: p/film.pr2: truncated: 1000 of 4001 data bytes, does not match its "
              "checksum in p/film.sha256\n");
}

TEST(CliVerify, NamesAChangedPieceOfTheRightSize) {
    TempDir tmp;
    cutfilm(tmp, 20000, 5);
    std::string bytes = readbytes(tmp.path() / "p" / "film.pr5");
    // This changes the very last byte of the series, so a check that stopped early, or looked only
    // at the piece named on the command line, would miss it.
    bytes.back() ^= 0x40;
    tmp.file("p/film.pr5", bytes);
    expectfailure(runtandrel({"verify", "p/film.pr1"}, tmp.path()),
                  "p/film.pr5: changed: does not match its checksum in p/film.sha256");
}

TEST(CliVerify, WithoutAChecksumFileChecksTheHeadersAndSaysTheDataIsUnchecked) {
    TempDir tmp;
    tmp.patterned("film.mkv", 300);
    expectquiet(runtandrel({"cut", "film.mkv", "--pieces", "3"}, tmp.path()));
    // Removing a file that does not exist is no error, so this line holds whether or not cut wrote
    // a checksum file without being asked.
    fs::remove(tmp.path() / "film.sha256");
    const ProgramRun r = runtandrel({"verify", "film.pr1"}, tmp.path());
    // Status 3 sets data that nothing could check apart from both success and the status 1 of a
    // damaged series.
    EXPECT_EQ(r.exitcode, 3);
    EXPECT_EQ(r.out,
              "film: 3 pieces, 300 data bytes, sound headers; no film.sha256 to check "
              "the data\n");
    EXPECT_EQ(r.err,
              "tandrel: film.sha256: not found: the headers are sound, nothing checks the data\n");
    // The gap has to be found without a checksum file, from the pieces that remain.
    fs::remove(tmp.path() / "film.pr2");
    expectfailure(runtandrel({"verify", "film.pr1"}, tmp.path()), "film.pr2: missing");
}

TEST(CliPasteChecksum, AChangedPieceStopsThePasteAndRemovesTheOutput) {
    TempDir tmp;
    cutfilm(tmp, 30000, 3);
    std::string bytes = readbytes(tmp.path() / "p" / "film.pr2");
    // Byte 20 lies behind the 15-byte header, so the header stays sound and only the checksum
    // shows the change. Piece 1 is good, so the failure comes at the second of three pieces and
    // must still leave no output.
    bytes[20] ^= 1;
    tmp.file("p/film.pr2", bytes);
    expectfailure(runtandrel({"paste", "p/film.pr1", "-o", "back"}, tmp.path()),
                  "p/film.pr2: changed: does not match its checksum in p/film.sha256");
    EXPECT_FALSE(fs::exists(tmp.path() / "back"));
}

TEST(CliPasteChecksum, ForceKeepsTheOldFileWhenThePasteFails) {
    TempDir tmp;
    cutfilm(tmp, 30000, 3);
    std::string bytes = readbytes(tmp.path() / "p" / "film.pr3");
    // The damage sits in the last piece, so the paste fails only after two good ones, the point
    // where writing straight into the old file would already have spoiled it.
    bytes[20] ^= 1;
    tmp.file("p/film.pr3", bytes);
    tmp.file("back", "the old file");
    expectfailure(runtandrel({"paste", "p/film.pr1", "-o", "back", "-f"}, tmp.path()),
                  "p/film.pr3: changed: does not match its checksum in p/film.sha256");
    EXPECT_EQ(readbytes(tmp.path() / "back"), "the old file");
    // The exact listing also proves that no half-written temporary file stays behind.
    EXPECT_EQ(names(tmp.path()), (std::vector<std::string>{"back", "film.mkv", "p"}));
}

/// p/film.sha256 with `from` replaced by `to` (every time it stands there).
void edit_sums(const TempDir& tmp, const std::string& from, const std::string& to) {
    std::string text = readbytes(tmp.path() / "p" / "film.sha256");
    // The search goes on behind the inserted text, because `to` may contain `from`: turning "\n"
    // into "\r\n" would otherwise find the same line feed again and never finish.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    tmp.file("p/film.sha256", text);
}

TEST(CliPasteChecksum, SendsNoByteOfAPieceBeforeItIsChecked) {
    for (int damaged = 1; damaged <= 3; ++damaged) {
        SCOPED_TRACE(damaged);
        TempDir tmp;
        cutfilm(tmp, 30000, 3);
        const std::string piece = "p/film.pr" + std::to_string(damaged);
        std::string bytes = readbytes(tmp.path() / piece);
        // The middle of a piece is far behind its header, so the series still looks sound until
        // the data is hashed.
        bytes[bytes.size() / 2] ^= 1;
        tmp.file(piece, bytes);
        const ProgramRun r = runtandrel({"paste", "p/film", "-o", "-"}, tmp.path());
        EXPECT_EQ(r.exitcode, 1);
        EXPECT_EQ(r.err, "tandrel: " + piece +
                             ": changed: does not match its checksum in p/film.sha256\n");
        // Just the pieces before the damaged one may arrive: 0, 10001 or 20002 bytes for damage in
        // piece 1, 2 or 3. Comparing inside EXPECT_TRUE keeps a failure from printing thousands of
        // pattern bytes.
        EXPECT_TRUE(r.out == patternbytes(0, (damaged - 1) * 10001));
    }
}

struct DamagedPieceCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything. It gets the
    // piece's bytes and returns what is written back in their place.
    std::string (*damage)(std::string bytes);
    const char* reason;
};

// GoogleTest finds this through the namespace of the type and prints the case by name; without it
// a failure would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const DamagedPieceCase& c) {
    return out << c.name;
}

class CliDamagedPiece : public testing::TestWithParam<DamagedPieceCase> {};

// One expected message serves both commands, so verify and paste cannot drift apart in how they
// describe the same damage.
TEST_P(CliDamagedPiece, PasteNamesItAsVerifyDoes) {
    TempDir tmp;
    cutfilm(tmp, 20000, 5);
    tmp.file("p/film.pr2", GetParam().damage(readbytes(tmp.path() / "p" / "film.pr2")));
    const std::string message = std::string("p/film.pr2: ") + GetParam().reason;
    expectfailure(runtandrel({"verify", "p/film"}, tmp.path()), message);
    expectfailure(runtandrel({"paste", "p/film", "-o", "back"}, tmp.path()), message);
    EXPECT_FALSE(fs::exists(tmp.path() / "back"));
}

// Piece 2 holds 4001 data bytes behind a 15-byte header. Cutting the file to 1015 bytes leaves
// 1000 of them, and appending the five letters of "extra" makes 4006.
INSTANTIATE_TEST_SUITE_P(
    Table, CliDamagedPiece,
    testing::Values(
        DamagedPieceCase{"Truncated", [](std::string b) { return b.substr(0, 1015); },
                         "truncated: 1000 of 4001 data bytes, does not match its checksum in "
                         "p/film.sha256"},
        DamagedPieceCase{"Grown", [](std::string b) { return b + "extra"; },
                         "longer than it was cut: 4006 of 4001 data bytes, does not match its "
                         "checksum in p/film.sha256"},
        DamagedPieceCase{"Changed",
                         [](std::string b) {
                             b[100] ^= 0x10;
                             return b;
                         },
                         "changed: does not match its checksum in p/film.sha256"}));

struct SumsCase {
    const char* name;
    // Gets the directory rather than the text, so that a case can compute digests of the files in
    // it before it edits the checksum file.
    void (*edit)(const TempDir& tmp);
    const char* reason;  ///< what is said of p/film.sha256
    std::int64_t sent;   ///< data bytes a paste to standard output sends first
};

std::ostream& operator<<(std::ostream& out, const SumsCase& c) {
    return out << c.name;
}

class CliSumsDisagree : public testing::TestWithParam<SumsCase> {};

// The pieces are sound in each case; what is wrong is the checksum file. The paste to a file must
// leave nothing behind, while the piped one cannot take bytes back, so the amount already sent is
// checked as well.
TEST_P(CliSumsDisagree, PasteAndVerifyFailAndSendNothingUnchecked) {
    const SumsCase& c = GetParam();
    TempDir tmp;
    cutfilm(tmp, 30000, 3);
    c.edit(tmp);
    const std::string message = std::string("p/film.sha256: ") + c.reason;
    expectfailure(runtandrel({"verify", "p/film.pr1"}, tmp.path()), message);
    expectfailure(runtandrel({"paste", "p/film.pr1", "-o", "back"}, tmp.path()), message);
    EXPECT_FALSE(fs::exists(tmp.path() / "back"));
    const ProgramRun piped = runtandrel({"paste", "p/film.pr1", "-o", "-"}, tmp.path());
    EXPECT_EQ(piped.exitcode, 1);
    EXPECT_EQ(piped.err, "tandrel: " + message + "\n");
    EXPECT_TRUE(piped.out == patternbytes(0, c.sent));
}

// Size and piece count can be compared before any data goes out, so those cases send 0 bytes. The
// digest of the original is known only once all the data is read: the first two pieces, 2 * 10001
// = 20002 bytes, have gone out by then and the last is held back.
INSTANTIATE_TEST_SUITE_P(
    Table, CliSumsDisagree,
    testing::Values(
        SumsCase{"SizeOfTheOriginal",
                 [](const TempDir& tmp) { edit_sums(tmp, "# size: 30000\n", "# size: 30001\n"); },
                 "the original had 30001 bytes, the pieces hold 30000", 0},
        SumsCase{"APieceListedTwice",
                 [](const TempDir& tmp) {
                     // The added line repeats the true digest of piece 1, so nothing but the count
                     // of 4 against 3 is wrong.
                     edit_sums(tmp, "  film.pr3\n",
                               "  film.pr3\n" + sha256(tmp, "p/film.pr1") + "  film.pr1\n");
                 },
                 "lists 4 pieces, the series has 3", 0},
        SumsCase{"HashOfTheOriginal",
                 [](const TempDir& tmp) {
                     const std::string hash = sha256(tmp, "film.mkv");
                     std::string other = hash;
                     // Swaps the first digit for another valid hex digit, so the line stays well
                     // formed and is certain to differ.
                     other[0] = other[0] == '0' ? '1' : '0';
                     edit_sums(tmp, "# sha256: " + hash, "# sha256: " + other);
                 },
                 "the data of the pieces does not match the original's sha256", 20002}));

TEST(CliChecksum, LinesEndedByCarriageReturnAndLineFeedAreRead) {
    TempDir tmp;
    cutfilm(tmp, 30000, 3);
    // This reaches the # lines too. A carriage return kept at the end of the name line would make
    // the paste below write a differently named file.
    edit_sums(tmp, "\n", "\r\n");
    const ProgramRun r = runtandrel({"verify", "p/film"}, tmp.path());
    expectquiet(r);
    EXPECT_EQ(r.out, "p/film: 3 pieces, 30000 data bytes, every piece matches p/film.sha256\n");
    fs::remove(tmp.path() / "film.mkv");
    expectquiet(runtandrel({"paste", "p/film"}, tmp.path()));
    EXPECT_EQ(readbytes(tmp.path() / "film.mkv"), patternbytes(0, 30000));
}

TEST(CliPasteChecksum, AnOriginalNameThatIsNoPlainFileNameIsRefused) {
    TempDir tmp;
    cutfilm(tmp, 1000, 2);
    tmp.dir("into");
    // The recorded name matters in two cases, both tried here: with no -o at all, and with -o
    // naming a directory that the name would be appended to.
    edit_sums(tmp, "# name: film.mkv\n", "# name: ../../evil.mkv\n");
    const std::string named =
        "p/film.sha256 names the original '../../evil.mkv', which is not a "
        "plain file name";
    const ProgramRun bare = runtandrel({"paste", "p/film.pr1"}, tmp.path());
    EXPECT_EQ(bare.exitcode, 2);
    EXPECT_EQ(bare.err,
              "tandrel: paste: name the rebuilt file with -o OUTPUT (" + named + ")\n" + Hint);
    const ProgramRun into = runtandrel({"paste", "p/film.pr1", "-o", "into"}, tmp.path());
    EXPECT_EQ(into.exitcode, 2);
    EXPECT_EQ(into.err,
              "tandrel: paste: into is a directory and " + named + ": give -o DIR/NAME\n" + Hint);
    // Both refusals come before anything is written, in the working directory as well as in the
    // target.
    EXPECT_TRUE(fs::is_empty(tmp.path() / "into"));
    EXPECT_EQ(names(tmp.path()), (std::vector<std::string>{"film.mkv", "into", "p"}));
}

TEST(CliPasteChecksum, NeverWritesOverTheChecksumFile) {
    TempDir tmp;
    cutfilm(tmp, 1000, 2);
    const std::string sums = readbytes(tmp.path() / "p" / "film.sha256");
    const std::string why = ": is the checksum file of the pieces: a paste never writes over it";
    expectfailure(runtandrel({"paste", "p/film.pr1", "-o", "p/film.sha256", "-f"}, tmp.path()),
                  "p/film.sha256" + why);
    // The shell opens the checksum file as standard output, so the program never sees its name as
    // an output argument. Appending with >> matters: a single > would empty the file before the
    // program started.
    expectfailure(
        runshell(std::string(TANDREL_BIN) + " paste p/film.pr1 -o - >> p/film.sha256", tmp.path()),
        "standard output" + why);
    EXPECT_EQ(readbytes(tmp.path() / "p" / "film.sha256"), sums);
}

// The checksum file still lists all five pieces. A gap in the middle shows by the pieces after it;
// a lost last piece shows only because piece 4 is not flagged last.
TEST(CliVerify, NamesAMissingPieceOnce) {
    const struct {
        const char* removed;
        const char* message;
    } cases[] = {
        {"film.pr3", "p/film.pr3: missing"},
        {"film.pr5", "p/film.pr5: missing: no piece up to film.pr4 is flagged last"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        TempDir tmp;
        cutfilm(tmp, 20000, 5);
        fs::remove(tmp.path() / "p" / c.removed);
        expectfailure(runtandrel({"verify", "p/film"}, tmp.path()), c.message);
    }
}

TEST(CliCutChecksum, AStaleChecksumFileIsRefusedWithoutForceAndRemovedWithIt) {
    TempDir tmp;
    cutfilm(tmp, 1000, 2);
    // With the pieces gone, the old checksum file is all that could stand in the way of the new
    // cut.
    fs::remove(tmp.path() / "p" / "film.pr1");
    fs::remove(tmp.path() / "p" / "film.pr2");
    expectfailure(
        runtandrel({"cut", "film.mkv", "--pieces", "3", "-o", "p", "--no-checksum"}, tmp.path()),
        "p/film.sha256: exists already and would not match the new pieces (-f removes it)");
    // The refusal comes before the first piece is written, so the directory is left as it was.
    EXPECT_EQ(names(tmp.path() / "p"), std::vector<std::string>{"film.sha256"});
    expectquiet(runtandrel({"cut", "film.mkv", "--pieces", "3", "-o", "p", "-f", "--no-checksum"},
                           tmp.path()));
    EXPECT_EQ(names(tmp.path() / "p"),
              (std::vector<std::string>{"film.pr1", "film.pr2", "film.pr3"}));
    // No checksum file is left to compare with, yet the paste still rebuilds all 1000 bytes.
    expectunchecked(runtandrel({"paste", "p/film.pr1", "-o", "back"}, tmp.path()), "p/film.sha256");
    EXPECT_EQ(readbytes(tmp.path() / "back"), patternbytes(0, 1000));
}

TEST(CliList, ShowsEveryPieceAndTheGap) {
    TempDir tmp;
    tmp.patterned("film.mkv", 1000);
    expectquiet(runtandrel({"cut", "film.mkv", "--pieces", "4"}, tmp.path()));
    fs::remove(tmp.path() / "film.pr3");
    const ProgramRun r = runtandrel({"list", "film.pr1"}, tmp.path());
    EXPECT_EQ(r.exitcode, 1);
    // 1000 / 4 + 1 = 251 data bytes, and 1000 - 3 * 251 = 247 for the last piece; each file is 15
    // bytes longer by its header. Piece 4 is listed in spite of the gap, and no total follows.
    EXPECT_EQ(r.out,
              " #  name         file size    data bytes\n"
              " 1  film.pr1           266           251\n"
              " 2  film.pr2           266           251\n"
              " 4  film.pr4           262           247  last\n");
    EXPECT_EQ(r.err, "tandrel: film.pr3: missing\n");
}

TEST(CliList, ACompleteSeriesEndsWithItsTotal) {
    TempDir tmp;
    tmp.patterned("film.mkv", 1000);
    expectquiet(runtandrel({"cut", "film.mkv", "--pieces", "2"}, tmp.path()));
    // A stray with a valid header flagged last: 15 + 5 = 20 bytes. The one-byte file after it is
    // too short for a header, so its data size is shown as a dash.
    tmp.file("film.pr4", cutsteps::header(true) + "stray");
    tmp.file("film.pr5", "x");
    const ProgramRun r = runtandrel({"list", "film"}, tmp.path());
    EXPECT_EQ(r.exitcode, 1);
    EXPECT_EQ(r.out,
              " #  name         file size    data bytes\n"
              " 1  film.pr1           516           501\n"
              " 2  film.pr2           514           499  last\n"
              " 4  film.pr4            20             5  last\n"
              " 5  film.pr5             1             -\n");
    // The series ends at piece 2, the first one flagged last, so the absent film.pr3 is not called
    // missing and the two strays are named instead.
    EXPECT_EQ(r.err,
              "tandrel: film.pr4: beyond the last piece film.pr2\n"
              "tandrel: film.pr5: beyond the last piece film.pr2\n");
    fs::remove(tmp.path() / "film.pr4");
    fs::remove(tmp.path() / "film.pr5");
    const ProgramRun complete = runtandrel({"list", "film"}, tmp.path());
    expectquiet(complete);
    // The leading line feed ties the match to the start of a line; the rows above it are not
    // compared here.
    EXPECT_NE(complete.out.find("\ncomplete: 2 pieces, 1000 data bytes\n"), std::string::npos);
}

}  // namespace
