// tandrel paste PIECE --from DIR...: a series spread over directories (the
// sticks a cut filled) pasted whatever order the directories are named in,
// checked by the checksum file of any of them, rebuilt by its recovery
// pieces where one is lost, and what is missing named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_support.h"

using namespace clitest;

namespace {

/// film.mkv of `size` patterned bytes cut by `cut` (its options) in tmp/all,
/// then each file moved to the directory `where` names for it.
void spread(const TempDir& tmp, std::int64_t size, const std::vector<std::string>& cut,
            const std::vector<std::pair<std::string, std::string>>& where) {
    tmp.patterned("film.mkv", size);
    tmp.dir("all");
    // The series is cut whole into one directory first, because a plain cut puts its pieces side
    // by side; the renames below then play the part of the separate sticks.
    std::vector<std::string> args{"cut", "film.mkv", "-o", "all"};
    args.insert(args.end(), cut.begin(), cut.end());
    expectquiet(runtandrel(args, tmp.path()));
    for (const auto& [name, dir] : where) {
        // One directory may be listed for several files, as b is for film.pr2 and film.sha256, so
        // this call has to accept a directory that exists already. The rename throws if the cut
        // did not produce the file.
        tmp.dir(dir);
        fs::rename(tmp / "all" / name, tmp / dir / name);
    }
}

TEST(CliPasteFrom, TheDirectoriesInAnyOrder) {
    TempDir tmp;
    spread(tmp, 30000, {"--pieces", "3"},
           {{"film.pr1", "a"}, {"film.pr2", "b"}, {"film.pr3", "c"}, {"film.sha256", "b"}});
    // Three rotations put the directory of piece 1 first, second and last in turn, so the order of
    // the pieces cannot come from the order of --from.
    const std::vector<std::vector<std::string>> orders = {
        {"a", "b", "c"}, {"c", "a", "b"}, {"b", "c", "a"}};
    for (const auto& order : orders) {
        // The series can be named bare, by a piece that is not in the working directory, by a
        // piece with its path, or by the original's name.
        for (const std::string named : {"film", "film.pr2", "c/film.pr3", "film.mkv"}) {
            SCOPED_TRACE(order[0] + order[1] + order[2] + " " + named);
            // Without -f a paste refuses an existing output, so the file of the round before has
            // to go. In the first round there is none, which fs::remove accepts.
            fs::remove(tmp / "back.mkv");
            std::vector<std::string> args{"paste", named, "-o", "back.mkv", "--from"};
            args.insert(args.end(), order.begin(), order.end());
            expectquiet(runtandrel(args, tmp.path()));
            EXPECT_TRUE(readbytes(tmp / "back.mkv") == patternbytes(0, 30000));
        }
    }
    // The checksum file names the original: no -o needed.
    expectquiet(runtandrel({"paste", "film", "--from", "../c", "../b", "../a"}, tmp / "c"));
    // The paste ran inside c because tmp still holds the source film.mkv, which would have been
    // refused as an existing output.
    EXPECT_TRUE(readbytes(tmp / "c" / "film.mkv") == patternbytes(0, 30000));
}

TEST(CliPasteFrom, APieceOfNoDirectoryGivenIsNamedWithTheDirectories) {
    TempDir tmp;
    spread(tmp, 30000, {"--pieces", "3", "--no-checksum"},
           {{"film.pr1", "a"}, {"film.pr2", "b"}, {"film.pr3", "c"}});
    const ProgramRun r =
        runtandrel({"paste", "film", "-o", "back", "--from", "a", "c"}, tmp.path());
    // The whole of standard error is compared: the missing piece is named without a directory,
    // since it could have been in either, and the second line says where the search went.
    EXPECT_EQ(r.exitcode, 1);
    EXPECT_EQ(r.err,
              "tandrel: film.pr2: missing\n"
              "tandrel: looked for the pieces of film in a, c\n");
    EXPECT_FALSE(fs::exists(tmp / "back"));
}

TEST(CliPasteFrom, APieceChangedOnOneStickIsFoundByTheChecksumFileOfAnother) {
    TempDir tmp;
    spread(tmp, 30000, {"--pieces", "3"},
           {{"film.pr1", "a"}, {"film.pr2", "b"}, {"film.pr3", "c"}, {"film.sha256", "c"}});
    std::string piece = readbytes(tmp / "b" / "film.pr2");
    // Offset 100 lies past the 15 header bytes, so this flips a bit of data byte 85 of the piece.
    // Header and size stay right, and only the checksum can show the change.
    piece[100] ^= 1;
    writebytes(tmp / "b" / "film.pr2", piece);
    const ProgramRun r =
        runtandrel({"paste", "film", "-o", "back", "--from", "a", "b", "c"}, tmp.path());
    EXPECT_EQ(r.exitcode, 1);
    EXPECT_EQ(r.err,
              "tandrel: b/film.pr2: changed: does not match its checksum in c/film.sha256\n");
    EXPECT_FALSE(fs::exists(tmp / "back"));
}

TEST(CliPasteFrom, ALostStickIsRebuiltFromARecoveryPieceOnAnother) {
    TempDir tmp;
    spread(tmp, 30000, {"--pieces", "3", "--parity", "1"},
           {{"film.pr1", "a"},
            {"film.pr2", "b"},
            {"film.pr3", "c"},
            {"film.pa1", "d"},
            {"film.sha256", "d"}});
    // One recovery piece makes up for one lost data piece. Directory b is also left out of --from
    // below, and the recovery piece's directory comes first there.
    fs::remove_all(tmp / "b");
    const ProgramRun r =
        runtandrel({"paste", "film", "-o", "back", "--from", "d", "c", "a"}, tmp.path());
    EXPECT_EQ(r.exitcode, 0) << r.err;
    EXPECT_EQ(r.err, "tandrel: rebuilt film.pr2 from the recovery pieces\n");
    EXPECT_TRUE(readbytes(tmp / "back") == patternbytes(0, 30000));
}

TEST(CliPasteFrom, APieceInTwoDirectoriesIsReadFromTheFirst) {
    TempDir tmp;
    spread(tmp, 30000, {"--pieces", "3"},
           {{"film.pr1", "a"}, {"film.pr2", "b"}, {"film.pr3", "c"}, {"film.sha256", "c"}});
    // The copy is identical to the piece in b, so the rebuilt data cannot show which one was read;
    // only the message compared below does. Directory c comes before b in --from, so its copy
    // wins.
    fs::copy_file(tmp / "b" / "film.pr2", tmp / "c" / "film.pr2");
    const ProgramRun r =
        runtandrel({"paste", "film", "-o", "back", "--from", "c", "b", "a"}, tmp.path());
    EXPECT_EQ(r.exitcode, 0) << r.err;
    EXPECT_EQ(r.err, "tandrel: film.pr2: in c and in b: the one in c is read\n");
    EXPECT_TRUE(readbytes(tmp / "back") == patternbytes(0, 30000));
}

}  // namespace
