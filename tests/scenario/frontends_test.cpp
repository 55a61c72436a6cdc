// The two front ends over the one engine: the same cut made through the
// dialogue and through the command line gives the same piece files, byte for
// byte, and each front end pastes the other's pieces back into the source.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_support.h"
#include "cut_steps.h"
#include "paste_support.h"

namespace {

/// One cut of a patterned source of `size` bytes: by a size of `asked` data
/// bytes a piece, or into `asked` pieces.
struct SameCut {
    const char* what;
    std::int64_t size;
    bool bycount;
    std::int64_t asked;
};

/// The piece files of `base` in `dir`, in number order.
std::vector<std::string> piecefiles(const fs::path& dir, const std::string& base) {
    std::vector<std::string> found;
    for (int n = 1; n <= 99 && fs::exists(dir / (base + piecefile::suffix(n))); ++n) {
        found.push_back(readbytes(dir / (base + piecefile::suffix(n))));
    }
    return found;
}

/// The dialogue's cut of C:\DLG\SRC.DAT into its own directory.
void dialoguecut(const TempDir& disk, const SameCut& c) {
    Scenario s = Scenario::withDriveC(disk.path());
    cutsteps::startcut(s, "C:\\DLG\\SRC.DAT", c.bycount ? '3' : '2');
    if (c.bycount) {
        cutsteps::piececount(s, std::to_string(c.asked));
    } else {
        s.expect("Make your choice: ");
        s.key('1');
        s.expect("bytes: ");
        s.line(std::to_string(c.asked));
        s.expect("Is destination directory same as directory big file? (Y/n) ");
    }
    s.key('y');
    s.expect("Successfull end of cutting...");
    cutsteps::endcut(s);
}

/// The dialogue's paste of the pieces SRC in C:\`dir` into C:\`dir`\SRC.DAT.
void dialoguepaste(const TempDir& disk, const std::string& dir) {
    Scenario s = Scenario::withDriveC(disk.path());
    pastetest::dirpaste(s, "C:\\" + dir, "SRC.DAT", 'Y');
    s.expect("Pasting successfully completed!");
    s.expect("Push <<Enter>>");
    s.line("");
    pastetest::menuexit(s);
}

TEST(FrontEnds, TheSameCutGivesTheSamePiecesAndEachPastesTheOthers) {
    const SameCut cases[] = {
        {"by size, the last piece short", 10'000, false, 3'000},
        {"by size, pieces of one byte", 40, false, 1},
        {"by size, 99 pieces", 9'900, false, 100},
        {"by number, exactly", 1'000'000, true, 3},
        {"by number, fewer pieces than asked", 99, true, 99},
        {"by number, a single piece", 2, true, 2},
        {"by number, several buffers a piece", 5'000'000, true, 2},
    };
    for (const SameCut& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir disk;
        disk.patterned("DLG/SRC.DAT", c.size);
        disk.patterned("CLI/SRC.DAT", c.size);
        dialoguecut(disk, c);
        const ProgramRun r = runtandrel(
            {"cut", "SRC.DAT", c.bycount ? "--pieces" : "--size", std::to_string(c.asked)},
            disk.path() / "CLI");
        ASSERT_EQ(r.exitcode, 0) << r.err;

        const std::vector<std::string> dialogue = piecefiles(disk.path() / "DLG", "SRC");
        ASSERT_FALSE(dialogue.empty());
        EXPECT_TRUE(dialogue == piecefiles(disk.path() / "CLI", "SRC"))
            << "the dialogue's pieces differ from the command line's";

        // Each front end pastes the pieces the other one made.
        fs::rename(disk.path() / "DLG/SRC.DAT", disk.path() / "DLG/SOURCE");
        fs::rename(disk.path() / "CLI/SRC.DAT", disk.path() / "CLI/SOURCE");
        dialoguepaste(disk, "CLI");
        const ProgramRun p = runtandrel({"paste", "SRC.pr1", "-o", "SRC.DAT"}, disk.path() / "DLG");
        ASSERT_EQ(p.exitcode, 0) << p.err;
        EXPECT_TRUE(readbytes(disk.path() / "CLI/SRC.DAT") == patternbytes(0, c.size));
        EXPECT_TRUE(readbytes(disk.path() / "DLG/SRC.DAT") == patternbytes(0, c.size));
    }
}

}  // namespace
