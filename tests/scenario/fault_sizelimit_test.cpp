// The largest file a destination can hold caps every piece, header included:
// the largest file of its file system (FAT's 4 GiB - 1, imitated by the test
// drive table) and the process's file-size limit (as `ulimit -f` sets it). A
// disk cut makes smaller pieces and goes on to the next disk; a cut into a
// directory whose pieces would not fit is refused before it starts, and so is
// a paste from a directory whose rebuilt file would not fit.
#include "cut_steps.h"
#include "fault_support.h"
#include "paste_support.h"

using namespace cutsteps;
using pastetest::dirpaste;
using pastetest::joined;
using pastetest::menuexit;
using pastetest::stretches;
using pastetest::writeseries;

namespace {

/// Where the cap of 1000 bytes comes from.
enum class Cap { ProcessLimit, FileSystem };

const char* nameof(Cap cap) {
    return cap == Cap::ProcessLimit ? "the process's file-size limit" : "the drive's largest file";
}

/// Drive `letter` on `dir` with room for `capacity` bytes, its files capped
/// at 1000 bytes by `cap`; the scenario is started.
void capped(Scenario& s, Cap cap, char letter, const fs::path& dir, std::int64_t capacity) {
    s.drive(letter, dir, capacity, false, cap == Cap::FileSystem ? 1000 : -1);
    if (cap == Cap::ProcessLimit) {
        faulttest::startlimited(s, 1000);
    }
}

TEST(FaultSizeLimit, DiskCutMakesPiecesNoLargerThanTheCap) {
    for (const Cap cap : {Cap::ProcessLimit, Cap::FileSystem}) {
        SCOPED_TRACE(nameof(cap));
        // Each disk has room for 2000 bytes, a file may have 1000: pieces of
        // 985 data bytes behind their 15-byte header.
        TempDir tmp;
        Scenario s = withsource(tmp, 3000);
        capped(s, cap, 'A', tmp.dir("D1"), 2000);
        startcut(s, "C:\\SRC.DAT", '1');
        diskdrive(s, 'A', "");
        for (int n = 1; n <= 4; ++n) {
            s.expect(n == 1 ? "Insert new disk and push <<ENTER>>"
                            : "Insert new disk and <<ENTER>>");
            s.drive('A', tmp.dir("D" + std::to_string(n)), 2000, false,
                    cap == Cap::FileSystem ? 1000 : -1);
            s.line("");
            s.expect("A:\\SRC" + suffix(n) + "\nCreating header...\nCopying " +
                     (n < 4 ? "985" : "45") + " bytes...\n");
        }
        s.expect("Successfull end of cutting...");
        endcut(s);
        for (int n = 1; n <= 4; ++n) {
            EXPECT_TRUE(readbytes(tmp.path() / ("D" + std::to_string(n)) / ("SRC" + suffix(n))) ==
                        header(n == 4) + patternbytes((n - 1) * 985, n < 4 ? 985 : 45));
        }
    }
}

TEST(FaultSizeLimit, DirectoryCutWhosePiecesWouldNotFitIsRefusedBeforeItStarts) {
    struct Case {
        const char* pieces;      ///< the number of pieces asked
        std::int64_t piecefile;  ///< bytes of the largest piece file, header included
    };
    const Case cases[] = {{"2", 1516}, {"3", 1016}, {"4", 766}};
    for (const Cap cap : {Cap::ProcessLimit, Cap::FileSystem}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(nameof(cap)) + ", " + c.pieces + " pieces");
            TempDir tmp;
            Scenario s = withsource(tmp, 3000);
            capped(s, cap, 'D', tmp.dir("OUT"), -1);
            startcut(s, "C:\\SRC.DAT", '3');
            piececount(s, c.pieces);
            s.key('n');
            typedir(s, "D:");
            if (c.piecefile <= 1000) {
                s.expect("Successfull end of cutting...");
                endcut(s);
                EXPECT_EQ(filesize(tmp.path() / "OUT/SRC.pr1"), c.piecefile);
                continue;
            }
            s.expect("Error: pieces of " + std::to_string(c.piecefile) +
                     " bytes (header included) do not fit there!\n"
                     "The largest file there holds 1000 bytes; choose more or smaller pieces.\n"
                     "Press <<ENTER>>\n");
            s.line("");
            endcut(s);
            EXPECT_EQ(s.output().find("Checking free size..."), std::string::npos);
            EXPECT_TRUE(fs::is_empty(tmp.path() / "OUT"));
        }
    }
}

TEST(FaultSizeLimit, DirectoryPasteWhoseFileWouldNotFitIsRefusedBeforeTheFileIsMade) {
    struct Case {
        int pieces;
        std::size_t data;  ///< data bytes of each piece
    };
    // The rebuilt file holds the pieces' data only, not their headers.
    const Case cases[] = {{2, 500}, {3, 334}, {3, 600}};
    for (const Cap cap : {Cap::ProcessLimit, Cap::FileSystem}) {
        for (const Case& c : cases) {
            const std::size_t bigsize = c.pieces * c.data;
            SCOPED_TRACE(std::string(nameof(cap)) + ", " + std::to_string(bigsize) + " bytes");
            TempDir tmp;
            const auto parts = stretches(c.pieces, c.data);
            writeseries(tmp, "PIECES", "MOVIE", parts);
            Scenario s = Scenario::withDriveC(tmp.path());
            capped(s, cap, 'D', tmp.dir("OUT"), -1);
            dirpaste(s, "C:\\PIECES", "MOVIE.MPG", 'n');
            typedir(s, "D:\\");
            if (bigsize <= 1000) {
                s.expect("Pasting successfully completed!");
                s.line("");
                menuexit(s);
                EXPECT_EQ(readbytes(tmp.path() / "OUT/MOVIE.MPG"), joined(parts));
                continue;
            }
            s.expect("Error: the big file of " + std::to_string(bigsize) +
                     " bytes does not fit on specified drive!\n"
                     "The largest file there holds 1000 bytes.\n"
                     "Push <<ENTER>> to exit program and choose another drive!\n");
            s.line("");
            EXPECT_EQ(s.exitcode(), 0);
            EXPECT_EQ(s.output().find("Pasting of "), std::string::npos);
            EXPECT_FALSE(fs::exists(tmp.path() / "OUT/MOVIE.MPG"));
        }
    }
}

}  // namespace
