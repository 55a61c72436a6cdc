// A paste writes one rebuilt file only, the file it made: it holds that file
// from the first piece to the end, stops (with no success text) when its
// name comes to lead elsewhere, and its abnormal end deletes that file only,
// never one put in its place. A destination on the disk drive itself, whose
// disks are swapped during the paste, is refused before anything is written.
#include <thread>

#include "fault_support.h"
#include "paste_support.h"

using namespace pastetest;

namespace {

/// What is done to C:\OUT\MOVIE.MPG while the paste waits for disk 2, and
/// the key that answers the prompt.
struct Meddling {
    const char* what;
    void (*meddle)(const TempDir& tmp);
    std::string key;
    bool replaced;  ///< the name then leads to the user's own file
};

const std::string UserFile = "the user's own file";

void removed(const TempDir& tmp) {
    fs::remove(tmp / "OUT/MOVIE.MPG");
}

void replaced(const TempDir& tmp) {
    fs::remove(tmp / "OUT/MOVIE.MPG");
    tmp.file("OUT/MOVIE.MPG", UserFile);
}

void renamed(const TempDir& tmp) {
    fs::rename(tmp / "OUT/MOVIE.MPG", tmp / "OUT/KEPT.MPG");
}

/// The lines of the abnormal end for a rebuilt-file path that leads to
/// another file, which it leaves alone, up to the exit.
void abnormalend_sparing(Scenario& s, const std::string& rebuilt) {
    s.expect("Abnormal end of pasting...");
    s.expect("... auto deleting of uncomplete file " + rebuilt + "!! ...\n" + rebuilt +
             " is another file now: it is not deleted!\n"
             "The uncomplete file was moved or deleted during the pasting.\n");
    s.expect("Push <<Enter>> to exit");
    s.line("");
    EXPECT_EQ(s.exitcode(), 0);
    EXPECT_EQ(s.output().find("auto-deleted succesfully"), std::string::npos);
}

/// The abnormal end for a rebuilt-file path that leads to nothing.
void abnormalend_gone(Scenario& s, const std::string& rebuilt) {
    s.expect("... auto deleting of uncomplete file " + rebuilt + "!! ...\nCannot find " + rebuilt +
             " or it is readonly... delete failed!\nauto-deletion probably failed!!\n");
    s.expect("Push <<Enter>> to exit");
    s.line("");
    EXPECT_EQ(s.exitcode(), 0);
}

}  // namespace

TEST(PasteHeld, DiskPasteStopsWhenTheRebuiltFileIsTakenAwayAtADiskPrompt) {
    const Meddling cases[] = {
        {"removed", removed, "\n", false},
        {"renamed", renamed, "\n", false},
        {"replaced by the user's own file", replaced, "\n", true},
        {"replaced by the user's own file, then ESC", replaced, "\x1b", true},
    };
    for (const Meddling& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const auto parts = makedisks(tmp, 3, 500);
        tmp.dir("OUT");
        Scenario s = Scenario::withDriveC(tmp.path());
        diskpaste(s, 'A', "MOVIE.MPG", "C:\\OUT");
        s.expect(diskprompt(1));
        s.drive('A', tmp / "DISK1");
        s.key('\n');
        s.expect(diskprompt(2));
        c.meddle(tmp);
        s.drive('A', tmp / "DISK2");
        s.keys(c.key);
        if (c.key == "\n") {
            s.expect(
                "Fatal error: C:\\OUT\\MOVIE.MPG is no longer the file being pasted!\n"
                "It was moved, replaced or deleted during the pasting...\n"
                "Process will be terminated!\n"
                "Press <<Enter>>\n");
            s.line("");
        }
        if (c.replaced) {
            abnormalend_sparing(s, "C:\\OUT\\MOVIE.MPG");
            EXPECT_EQ(readbytes(tmp / "OUT/MOVIE.MPG"), UserFile);
        } else {
            abnormalend_gone(s, "C:\\OUT\\MOVIE.MPG");
            EXPECT_FALSE(fs::exists(tmp / "OUT/MOVIE.MPG"));
        }
        EXPECT_EQ(occurrences(s.output(), "Pasting of "), 1);
        EXPECT_EQ(s.output().find("Pasting successfully completed!"), std::string::npos);
        // What the paste made holds piece 1 only, wherever it went.
        if (fs::exists(tmp / "OUT/KEPT.MPG")) {
            EXPECT_EQ(readbytes(tmp / "OUT/KEPT.MPG"), parts[0]);
        }
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(readbytes(tmp / ("DISK" + std::to_string(n)) / ("MOVIE" + suffix(n))),
                      piece(parts[n - 1], n == 3));
        }
    }
}

TEST(PasteHeld, NoSuccessWhenTheRebuiltFileWasMovedWhileItsLastPieceWasCopied) {
    // One piece of 512 MiB that takes no room itself: its copy takes long
    // enough to move the rebuilt file away while it runs.
    constexpr std::int64_t Data = 512LL << 20;
    TempDir tmp;
    if (!faulttest::roomfor(tmp.path(), 2 * Data)) {
        GTEST_SKIP() << "the rebuilt file needs " << Data << " bytes of room";
    }
    tmp.dir("PIECES");
    faulttest::sparsefile(tmp / "PIECES/BIG.pr1", 15 + Data, piecefile::header(true));
    Scenario s = Scenario::withDriveC(tmp.path());
    dirpaste(s, "C:\\PIECES", "BIG.DAT", 'y');
    s.expect("Pasting of " + std::to_string(Data) + " bytes in C:\\PIECES\\BIG.DAT ...\n");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (filesize(tmp / "PIECES/BIG.DAT") < (1 << 20) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    fs::rename(tmp / "PIECES/BIG.DAT", tmp / "PIECES/KEPT.DAT");
    s.expect("Fatal error: C:\\PIECES\\BIG.DAT is no longer the file being pasted!\n",
             std::chrono::seconds(60));
    s.expect("Press <<Enter>>");
    s.line("");
    abnormalend_gone(s, "C:\\PIECES\\BIG.DAT");
    EXPECT_EQ(s.output().find("Pasting successfully completed!"), std::string::npos);
    // The file the paste made got every byte, under the name it was given.
    EXPECT_EQ(filesize(tmp / "PIECES/KEPT.DAT"), Data);
    EXPECT_FALSE(fs::exists(tmp / "PIECES/BIG.DAT"));
}

TEST(PasteHeld, AbnormalEndOfADirectoryPasteSparesAFilePutInPlaceOfTheRebuiltOne) {
    TempDir tmp;
    const auto parts = stretches(2, 300);
    writeseries(tmp, "PIECES", "MOVIE", parts, false);  // no piece 3
    Scenario s = Scenario::withDriveC(tmp.path());
    dirpaste(s, "C:\\PIECES", "MOVIE.MPG", 'y');
    s.expect("Fatal error: C:\\PIECES\\MOVIE.pr3 is missing!");
    s.expect("Press <<Enter>>");
    EXPECT_EQ(readbytes(tmp / "PIECES/MOVIE.MPG"), joined(parts));
    fs::remove(tmp / "PIECES/MOVIE.MPG");
    tmp.file("PIECES/MOVIE.MPG", UserFile);
    s.line("");
    abnormalend_sparing(s, "C:\\PIECES\\MOVIE.MPG");
    EXPECT_EQ(readbytes(tmp / "PIECES/MOVIE.MPG"), UserFile);
}

TEST(PasteHeld, DestinationOnTheDiskDriveIsRefusedBeforeAnythingIsWritten) {
    // Drive A is the directory DISK1 of C:, which holds a piece to paste;
    // each destination is typed at the destination question.
    const char* destinations[] = {"A:\\", "a:\\SUB", "C:\\DISK1\\SUB", "C:\\disk1"};
    for (const char* destination : destinations) {
        SCOPED_TRACE(destination);
        TempDir tmp;
        makedisks(tmp, 2, 100);
        tmp.dir("DISK1/SUB");
        Scenario s = Scenario::withDriveC(tmp.path());
        s.drive('A', tmp / "DISK1");
        diskpaste(s, 'A', "F.BIN", destination);
        s.expect(std::string("Error: the destination ") + destination +
                 " is on the disk drive A:!\n"
                 "Its disks are changed during the pasting: choose another destination.\n"
                 "Press <<Enter>>\n");
        s.line("");
        menuexit(s);
        EXPECT_EQ(s.output().find("Insert disk"), std::string::npos);
        EXPECT_EQ(std::distance(fs::recursive_directory_iterator(tmp / "DISK1"),
                                fs::recursive_directory_iterator()),
                  2);  // MOVIE.pr1 and SUB, as before
    }
}
