// tandrel cut - --name NAME: a stream read once, cut as it passes: a tar
// of a directory through the cut and back through paste -o - into tar x,
// with its checksum file and a recovery piece; a stream of exactly one
// piece, of exactly 99, and one that would need a hundredth (refused when
// it would start, the pieces made removed); an empty stream refused
// leaving nothing; into the directories of --fill and onto disks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_support.h"
#include "sticks.h"

using namespace clitest;

namespace {

/// A directory tree worth archiving: files of several sizes, an empty one,
/// a subdirectory.
void tree(const TempDir& tmp) {
    // The contents come to 823465 bytes, and tar adds headers and padding. The stick tests below
    // count on that total: it needs two sticks of 512 KiB and three of 300 KiB, so changing these
    // sizes changes the pieces they expect.
    tmp.patterned("src/film.mkv", 700000);
    tmp.file("src/notes/readme.txt", "read me\n");
    tmp.file("src/notes/empty", "");
    tmp.patterned("src/notes/big.bin", 123457);
}

// Quoted because the result is pasted into shell command lines, where a blank in the path would
// otherwise split it into two words.
std::string tandrel() {
    return shellquote(TANDREL_BIN);
}

// One table drives three round trips through the same script. The last one deletes a data piece
// between the cut and the paste, which --parity 1 has to make good with its single recovery piece.
TEST(CliStdin, ATarThroughTheCutAndBackThroughPasteIntoTarIsTheSame) {
    const struct {
        const char* what;
        std::string options;
        std::string damage;  ///< a shell command run on the pieces before the paste
    } cases[] = {
        {"with the checksum file", "", ""},
        {"without it", " --no-checksum", ""},
        {"a lost piece rebuilt from its recovery piece", " --parity 1", "rm p/backup.tar.pr2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        tree(tmp);
        tmp.dir("p");
        tmp.dir("out");
        // A pipeline's status is that of its last command, so set -e stops the script when the cut
        // fails in the first line and when tar fails after the paste. The final diff decides the
        // exit code, and "same" is printed only if the two trees are equal.
        const ProgramRun r =
            runshell("set -e; tar cf - -C src . | " + tandrel() +
                         " cut - --name backup.tar --size 100K -o p" + c.options + "\n" +
                         (c.damage.empty() ? "" : c.damage + "\n") + tandrel() +
                         " paste p/backup.tar -o - | tar xf - -C out\n"
                         "diff -r src out && echo same",
                     tmp.path());
        // Standard error is only shown, not compared, since the cases differ in what paste
        // reports: a missing checksum file in one, a rebuilt piece in another.
        EXPECT_EQ(r.exitcode, 0) << r.err;
        EXPECT_EQ(r.out, "same\n") << r.err;
    }
}

TEST(CliStdin, TheChecksumFileNamesTheStreamAndChecksWithSha256sum) {
    TempDir tmp;
    tmp.patterned("stream", 250000);
    // With --quiet, sha256sum prints nothing for files that match, and && stops at the first
    // failure. The lone "1" is therefore grep's count of name lines and also shows that the
    // checksums were right.
    const ProgramRun r = runshell("cat stream | " + tandrel() +
                                      " cut - --name backup --size 100000 && "
                                      "sha256sum -c --quiet backup.sha256 && "
                                      "grep -c '^# name: backup$' backup.sha256",
                                  tmp.path());
    EXPECT_EQ(r.exitcode, 0) << r.err;
    EXPECT_EQ(r.out, "1\n");
    // paste names the rebuilt file after it.
    fs::remove(tmp / "stream");
    // As -o names a directory here and not a file, the name backup can only come from the series
    // itself. The quiet run also shows that the checksum file was found, for paste reports a
    // missing one.
    fs::create_directory(tmp / "back");
    expectquiet(runtandrel({"paste", "backup.pr1", "-o", "back"}, tmp.path()));
    EXPECT_TRUE(readbytes(tmp / "back" / "backup") == patternbytes(0, 250000));
}

// The length of a stream is unknown until it ends, so the limit can only show while cutting: 99000
// bytes fill 99 pieces of 1000, and one byte more would start the hundredth.
TEST(CliStdin, OnePieceNinetyNineAndOneThatWouldNeedAHundredth) {
    const struct {
        std::int64_t size;
        int pieces;  ///< 0: refused
    } cases[] = {{1, 1}, {1000, 1}, {99 * 1000, 99}, {99 * 1000 + 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        TempDir tmp;
        tmp.patterned("stream", c.size);
        tmp.dir("p");
        const ProgramRun r =
            runshell("cat stream | " + tandrel() + " cut - --name s --size 1000 -o p --no-checksum",
                     tmp.path());
        if (c.pieces == 0) {
            expectfailure(r,
                          "standard input: is longer than 99 pieces of 1000 bytes: a series has "
                          "at most 99; the pieces made are removed");
            // Ninety-nine full pieces were written before the refusal, so an empty directory
            // proves that they were removed again.
            EXPECT_TRUE(fs::is_empty(tmp / "p"));
            continue;
        }
        expectquiet(r);
        std::vector<std::int64_t> sizes(static_cast<std::size_t>(c.pieces), 1000);
        // The last piece takes what the full ones leave: 1 - 0 = 1 byte for the shortest stream,
        // 99000 - 98000 = 1000 for the longest accepted.
        sizes.back() = c.size - 1000 * (c.pieces - 1);
        cutsteps::expectpieces(tmp / "p", "s", sizes);
        // Counting all names also finds files that are not pieces of the series. The numbers agree
        // only because --no-checksum keeps the checksum file away.
        EXPECT_EQ(names(tmp / "p").size(), static_cast<std::size_t>(c.pieces));
    }
}

TEST(CliStdin, AnEmptyStreamIsRefusedAndLeavesNothing) {
    TempDir tmp;
    tmp.dir("p");
    // /dev/null ends at the first read, so the program has to notice that there is no data before
    // it leaves a piece behind.
    expectfailure(runshell(tandrel() + " cut - --name s --size 1000 -o p < /dev/null", tmp.path()),
                  "standard input: is empty: there is nothing to cut; nothing was written");
    EXPECT_TRUE(fs::is_empty(tmp / "p"));
}

TEST(CliStdin, AStreamFromAFileIsNeverCutIntoThatFile) {
    TempDir tmp;
    tmp.patterned("s.pr1", 5000);
    // Named s, the first piece would be s.pr1 in the current directory, the very file being read,
    // and -f allows replacing files. The shell redirects the file instead of piping it through
    // cat, because behind a pipe the program could not tell which file the data comes from.
    const ProgramRun r = runshell(tandrel() + " cut - --name s --size 1000 -f < s.pr1", tmp.path());
    expectfailure(r, "s.pr1: is the file being cut: a piece never replaces its source");
    EXPECT_EQ(readbytes(tmp / "s.pr1"), patternbytes(0, 5000));
}

using CliStdinMedia = StickTest;

TEST_F(CliStdinMedia, IntoTheDirectoriesOfFillWithARecoveryPieceOnTheLast) {
    tree(tmp);
    // Each stick holds 524288 bytes: one is too small for the tar and two are enough, which leaves
    // c as the spare that must stay empty.
    const std::string a = sticks->plug("a", 512 << 10);
    const std::string b = sticks->plug("b", 512 << 10);
    const std::string c = sticks->plug("c", 512 << 10);
    const std::string d = sticks->plug("d", 512 << 10);
    // No --size is given, so the room in each directory sets the size of its piece.
    const ProgramRun r = runshell("tar cf - -C src . | " + tandrel() +
                                      " cut - --name backup.tar --parity 1 --fill " + a + " " + b +
                                      " " + c + " " + d,
                                  tmp.path());
    expectquiet(r);
    // About 830 KB: two sticks of data, the third unused, the recovery piece on the last.
    EXPECT_EQ(names(fs::path(a)),
              (std::vector<std::string>{"backup.tar.pr1", "backup.tar.sha256"}));
    EXPECT_EQ(names(fs::path(b)), std::vector<std::string>{"backup.tar.pr2"});
    EXPECT_TRUE(fs::is_empty(c));
    EXPECT_EQ(names(fs::path(d)), std::vector<std::string>{"backup.tar.pa1"});
    sticks->unplug("a");
    tmp.dir("out");
    // Stick a, which held pr1 and the checksum file, is not among the --from directories, and the
    // others are given in reverse order. Paste has to find the pieces by the bare name of the
    // series and rebuild pr1 from pr2 and pa1.
    const ProgramRun back = runshell(tandrel() + " paste backup.tar -o - --from " + d + " " + b +
                                         " | tar xf - -C out && diff -r src out && echo same",
                                     tmp.path());
    EXPECT_EQ(back.exitcode, 0) << back.err;
    EXPECT_EQ(back.out, "same\n");
    // The whole of standard error is compared, so the rebuilding must be the only thing reported.
    EXPECT_EQ(back.err, "tandrel: rebuilt backup.tar.pr1 from the recovery pieces\n");
}

TEST_F(CliStdinMedia, AStreamLongerThanTheDirectoriesHoldIsRefusedThePiecesRemoved) {
    tmp.patterned("stream", 300000);
    // 65536 - 50 = 65486 bytes for each stick, twice that is the 130972 of the message, and the
    // stream of 300000 bytes goes well beyond it.
    const std::string a = sticks->plug("a", 64 << 10);
    const std::string b = sticks->plug("b", 64 << 10);
    const ProgramRun r = runshell(
        "cat stream | " + tandrel() + " cut - --name s --no-checksum --fill " + a + " " + b,
        tmp.path());
    // Each stick takes 64 KiB less the 50 bytes left free.
    expectfailure(r,
                  "standard input: is longer than the directories hold (130972 bytes in 2 "
                  "pieces): the pieces made are removed");
    EXPECT_TRUE(fs::is_empty(a));
    EXPECT_TRUE(fs::is_empty(b));
}

TEST_F(CliStdinMedia, OntoDisksAndBackFromThemInAnotherOrder) {
    tree(tmp);
    // The shell runs the pipeline, so tandrel's standard input is the tar stream and not the
    // dialogue. The test answers by plugging and removing sticks alone, never with a key.
    Scenario cut = Scenario::withProgram(
        tmp.path(), "/bin/sh",
        {"-c", "tar cf - -C src . | " + tandrel() + " cut - --name backup.tar --disks"});
    // Two sticks of 307200 bytes are too small for the tar and three are enough. Each stick is
    // plugged in only after the prompt and taken out only after the message that its disk is done;
    // pulling it earlier would interrupt the writing.
    for (int disk = 1; disk <= 3; ++disk) {
        cut.expect("tandrel: insert disk " + std::to_string(disk) +
                   "; waiting for a medium to be mounted ...\n");
        sticks->plug("s" + std::to_string(disk), 300 << 10);
        cut.expect("tandrel: disk " + std::to_string(disk) + " done: remove it\n");
        sticks->take_out("s" + std::to_string(disk));
    }
    EXPECT_EQ(cut.exitcode(), 0) << cut.output();
    // With --disks the checksum file is on the last disk, whereas --fill put it beside the first
    // piece: the earlier disks are gone by the time the stream has ended.
    EXPECT_EQ(names(fs::path(sticks->store("s3"))),
              (std::vector<std::string>{"backup.tar.pr3", "backup.tar.sha256"}));
    Scenario paste =
        Scenario::withArgs(tmp.path(), {"paste", "backup.tar", "--disks", "-o", "back.tar"});
    // Starting with the second piece makes paste place the data by piece number and not by order
    // of arrival, which is why the output is a file and not a pipe.
    for (const char* stick : {"s2", "s3", "s1"}) {
        paste.expect("; waiting for a medium to be mounted ...");
        sticks->replug(stick);
        paste.expect(": remove it\n");
        sticks->take_out(stick);
    }
    EXPECT_EQ(paste.exitcode(), 0) << paste.output();
    tmp.dir("out");
    const ProgramRun r =
        runshell("tar xf back.tar -C out && diff -r src out && echo same", tmp.path());
    EXPECT_EQ(r.out, "same\n") << r.err;
}

}  // namespace
