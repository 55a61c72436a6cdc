// The command line and the dialogue read each other's pieces: a series cut
// by one is pasted by the other, byte for byte.
#include <gtest/gtest.h>

#include "cli_support.h"
#include "cut_steps.h"
#include "paste_support.h"

using namespace clitest;

namespace {

TEST(CliWithDialogue, PastesASeriesTheDialogueCut) {
    TempDir tmp;
    tmp.patterned("FILM.AVI", 100000);
    Scenario s(tmp.path());
    // Menu key '3' starts a cut by number of pieces, here 7, whose count is typed in the next
    // step.
    cutsteps::startcut(s, dospath(tmp.path() / "FILM.AVI"), '3');
    cutsteps::piececount(s, "7");
    s.key('y');
    s.expect("Successfull end of cutting...");
    cutsteps::endcut(s);
    // Piece 4 is named although the paste starts at piece 1: any piece stands for its series. No
    // checksum file exists, so the paste must say that the data went unchecked.
    expectunchecked(runtandrel({"paste", "FILM.pr4", "-o", "back.avi"}, tmp.path()), "FILM.sha256");
    EXPECT_TRUE(readbytes(tmp.path() / "back.avi") == readbytes(tmp.path() / "FILM.AVI"));
    // The dialogue writes no checksum file: verify checks the headers only.
    EXPECT_EQ(runtandrel({"verify", "FILM"}, tmp.path()).exitcode, 3);
}

TEST(CliWithDialogue, TheDialoguePastesASeriesTheCommandLineCut) {
    TempDir tmp;
    tmp.patterned("FILM.AVI", 100000);
    // The rebuilt file takes the original's name, so it needs a directory where FILM.AVI does not
    // exist yet.
    tmp.dir("OUT");
    expectquiet(runtandrel({"cut", "FILM.AVI", "--size", "9K", "--checksum"}, tmp.path()));
    Scenario s(tmp.path());
    pastetest::dirpaste(s, dospath(tmp.path()), "FILM.AVI", 'n');
    pastetest::typedir(s, dospath(tmp.path() / "OUT"));
    s.expect("Pasting successfully completed!");
    s.expect("Push <<Enter>>");
    s.line("");
    pastetest::menuexit(s);
    EXPECT_TRUE(readbytes(tmp.path() / "OUT" / "FILM.AVI") == readbytes(tmp.path() / "FILM.AVI"));
}

TEST(CliWithDialogue, BothCutByNumberIntoTheSamePieces) {
    TempDir tmp;
    // 99 is the highest piece number, and 9703 bytes only just reach it: 9703 / 99 rounds up to 99
    // bytes a piece, 98 pieces take 9702, and piece 99 gets the 1 byte left.
    tmp.patterned("A/FILM.AVI", 9703);
    tmp.patterned("B/FILM.AVI", 9703);
    Scenario s(tmp.path() / "A");
    cutsteps::startcut(s, dospath(tmp.path() / "A" / "FILM.AVI"), '3');
    cutsteps::piececount(s, "99");
    s.key('y');
    s.expect("Successfull end of cutting...");
    cutsteps::endcut(s);
    // Without --no-checksum the command line could add a file that the dialogue never writes, and
    // the two listings would differ.
    expectquiet(
        runtandrel({"cut", "FILM.AVI", "--pieces", "99", "--no-checksum"}, tmp.path() / "B"));
    EXPECT_EQ(names(tmp.path() / "A"), names(tmp.path() / "B"));
    for (int n = 1; n <= 99; ++n) {
        const std::string piece = "FILM" + cutsteps::suffix(n);
        EXPECT_TRUE(readbytes(tmp.path() / "A" / piece) == readbytes(tmp.path() / "B" / piece))
            << piece;
    }
}

}  // namespace
