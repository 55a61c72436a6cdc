// Faults in the middle of a cut or a paste, driven through a pipe: a break
// during a long copy, a source that shrinks after it was chosen, a medium that
// fills up or would, a piece too short for its header. Each ends with its exit code and
// without the success line; the source is never touched, and pieces that were
// complete stay complete. What a fault leaves half written stays on disk.
#include <csignal>
#include <thread>

#include "cut_steps.h"
#include "fault_support.h"
#include "paste_support.h"

using namespace faulttest;

namespace {

using namespace std::chrono_literals;

constexpr std::string_view CutDone = "Successfull end of cutting...";
constexpr std::string_view PasteDone = "Pasting successfully completed!";

/// Waits (while the scenario reads the output) until `file` holds more than `bytes`.
bool growsbeyond(const fs::path& file, std::int64_t bytes, std::chrono::seconds timeout = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (filesize(file) <= bytes) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

/// C:\SRC.DAT cut by number into 2 pieces of 501 and 499 bytes next to it, up
/// to the destination question.
void cuttwo(Scenario& s) {
    cutsteps::startcut(s, "C:\\SRC.DAT", '3');
    cutsteps::piececount(s, "2");
}

/// C:\SRC.DAT of 1000 bytes typed as the source, up to the option menu.
void choosesource(Scenario& s) {
    cutsteps::typesource(s, "C:\\SRC.DAT");
    s.expect("with filesize: 1000 bytes");
    s.expect("Make your choice: ");
}

/// The copier stops at `piece` with its fatal error; ENTER then ends the
/// program without the success line.
void copierstops(Scenario& s, const std::string& piece) {
    s.expect(piece + "\nCreating header...\nCopying ");
    s.expect(" bytes...\nFATAL ERROR IN PIECEAPP\n");
    s.line("");
    EXPECT_EQ(s.exitcode(), 0);
    EXPECT_EQ(s.output().find(CutDone), std::string::npos);
}

TEST(FaultError, InterruptDuringALongCopyOnAPipeEndsItWithExitCode255) {
    // The break is looked at by the progress routine, once the copy has run
    // for a second: a piece of 3 GiB takes several seconds to copy.
    constexpr std::int64_t Source = 6LL << 30;
    constexpr std::int64_t Piece = Source / 2 + 1;
    TempDir tmp;
    if (!roomfor(tmp.path(), Source + (1LL << 30))) {
        GTEST_SKIP() << "a copy that is not stopped would fill the disk";
    }
    const fs::path source = tmp.path() / "BIG.DAT";
    sparsefile(source, Source);
    const FileStamp before = stamp(source);
    Scenario s = Scenario::withDriveC(tmp.path());
    cutsteps::startcut(s, "C:\\BIG.DAT", '3');
    cutsteps::piececount(s, "2");
    s.key('y');
    s.expect("Copying " + std::to_string(Piece) + " bytes...\n");
    ASSERT_TRUE(growsbeyond(tmp.path() / "BIG.pr1", 1 << 20));
    s.signal(SIGINT);
    s.expect("^C\n", 20000ms);
    EXPECT_EQ(s.exitcode(), 255);
    EXPECT_EQ(s.rest(), "");
    // Piece 1 holds its header and the part of its data copied until then.
    const std::int64_t piece = filesize(tmp.path() / "BIG.pr1");
    EXPECT_LT(piece, 15 + Piece) << "the break was not noticed during the copy";
    EXPECT_TRUE(readat(tmp.path() / "BIG.pr1", 0, 15 + MarkBytes) ==
                cutsteps::header(false) + patternbytes(0, MarkBytes));
    EXPECT_FALSE(fs::exists(tmp.path() / "BIG.pr2"));
    EXPECT_TRUE(stamp(source) == before);
}

TEST(FaultError, SourceThatShrankAtTheOptionMenuStopsTheCopierAtPieceOne) {
    TempDir tmp;
    Scenario s = cutsteps::withsource(tmp, 1000);
    const fs::path source = tmp / "SRC.DAT";
    choosesource(s);
    // Piece 1 (bytes 1 to 501) no longer fits in what is left.
    fs::resize_file(source, 100);
    s.key('3');
    cutsteps::piececount(s, "2");
    s.key('y');
    copierstops(s, "C:\\SRC.pr1");
    EXPECT_TRUE(readbytes(source) == patternbytes(0, 100));
    EXPECT_EQ(readbytes(tmp / "SRC.pr1"), cutsteps::header(false));  // its header only
    EXPECT_FALSE(fs::exists(tmp / "SRC.pr2"));
}

TEST(FaultError, SourceThatShrankAtTheDestinationQuestionStopsTheCopierAtPieceTwo) {
    TempDir tmp;
    Scenario s = cutsteps::withsource(tmp, 1000);
    const fs::path source = tmp / "SRC.DAT";
    choosesource(s);
    s.key('3');
    cutsteps::piececount(s, "2");
    // Piece 1 still fits in what is left, piece 2 (bytes 502 to 1000) does not.
    fs::resize_file(source, 600);
    s.key('y');
    copierstops(s, "C:\\SRC.pr2");
    EXPECT_TRUE(readbytes(source) == patternbytes(0, 600));
    EXPECT_TRUE(readbytes(tmp / "SRC.pr1") == cutsteps::header(false) + patternbytes(0, 501));
    // Its header only, not flagged last: the series is not complete.
    EXPECT_EQ(readbytes(tmp / "SRC.pr2"), cutsteps::header(false));
}

TEST(FaultError, DirectoryWithRoomForTheDataButNotTheHeadersIsRefusedBeforeAnyPiece) {
    // D: takes 1010 bytes: room for the 1000 source bytes, but not for them
    // and the two headers, which would fill the medium in the middle of
    // piece 2. The free-space check asks for both.
    TempDir tmp;
    const fs::path source = tmp.patterned("SRC.DAT", 1000);
    TempDir d;
    Scenario s = Scenario::withDriveC(tmp.path());
    s.drive('D', d.path(), 1010);
    cuttwo(s);
    s.key('n');
    pastetest::typedir(s, "D:");
    s.expect(
        "Checking free size... 1010 ERROR!\n"
        "Not enough diskspace available to continue operation!\n"
        "You need 1030 bytes free on specified drive.\n");
    s.line("");
    EXPECT_EQ(s.exitcode(), 0);
    EXPECT_EQ(s.output().find(CutDone), std::string::npos);
    EXPECT_EQ(s.output().find("Runtime error"), std::string::npos);
    EXPECT_TRUE(readbytes(source) == patternbytes(0, 1000));
    EXPECT_TRUE(fs::is_empty(d.path()));
}

TEST(FaultError, DiskThatShrankAfterItWasMeasuredIsADiskWriteError) {
    // Disk 1 holds an old piece: 1900 of its 2000 bytes are free when it is
    // measured, then (while the user is asked about the old piece) the
    // medium takes only 1000 bytes in all.
    TempDir tmp;
    const fs::path source = tmp.patterned("SRC.DAT", 3000);
    tmp.file("DISK1/SRC.pr1", std::string(100, 'o'));
    Scenario s = Scenario::withDriveC(tmp.path());
    s.drive('A', tmp.path() / "DISK1", 2000);
    cutsteps::startcut(s, "C:\\SRC.DAT", '1');
    cutsteps::diskdrive(s, 'A', "");
    s.expect("Insert new disk and push <<ENTER>>");
    s.line("");
    s.expect("Number of bytes free on drive A: 1900\nA:\\SRC.pr1\n");
    s.expect("The file A:\\SRC.pr1 exists already.\n");
    s.drive('A', tmp.path() / "DISK1", 1000);
    s.expect("Proceed??? (y/N) (default = NO)\n");
    s.key('y');
    s.expect("Copying 1850 bytes...\nRuntime error 101 in ");
    s.expect("A:\\SRC.pr1\n");
    EXPECT_EQ(s.exitcode(), 101);
    EXPECT_EQ(s.output().find(CutDone), std::string::npos);
    EXPECT_TRUE(readbytes(source) == patternbytes(0, 3000));
    EXPECT_TRUE(readbytes(tmp.path() / "DISK1/SRC.pr1") ==
                cutsteps::header(false) + patternbytes(0, 985));
}

TEST(FaultError, FileSizeLimitReachedDuringAPasteIsADiskWriteError) {
    // Three disks of 400 data bytes each rebuilt under a file-size limit of
    // 1000 bytes: a paste from disks learns a piece's size only when its disk
    // is in the drive, so the limit is met while the file is written.
    TempDir tmp;
    const auto parts = pastetest::makedisks(tmp, 3, 400);
    tmp.dir("OUT");
    Scenario s = Scenario::withDriveC(tmp.path());
    startlimited(s, 1000);
    pastetest::diskpaste(s, 'A', "MOVIE.MPG", "C:\\OUT");
    for (int n = 1; n <= 3; ++n) {
        s.expect(pastetest::diskprompt(n));
        s.drive('A', tmp.path() / ("DISK" + std::to_string(n)));
        s.key('\n');
        s.expect("Pasting of 400 bytes in C:\\OUT\\MOVIE.MPG ...\n");
    }
    s.expect("Runtime error 101 in ");
    s.expect("C:\\OUT\\MOVIE.MPG\n");
    EXPECT_EQ(s.exitcode(), 101);
    EXPECT_EQ(s.output().find(PasteDone), std::string::npos);
    // The rebuilt file stays, as large as the limit: pieces 1, 2 and half of 3.
    EXPECT_TRUE(readbytes(tmp.path() / "OUT/MOVIE.MPG") ==
                pastetest::joined(parts).substr(0, 1000));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(readbytes(tmp.path() / ("DISK" + std::to_string(n)) /
                              ("MOVIE" + pastetest::suffix(n))) ==
                    pastetest::piece(parts[n - 1], n == 3));
    }
}

TEST(FaultError, PieceShorterThanItsHeaderIsADiskReadError) {
    struct Case {
        const char* what;
        int shortpiece;  ///< the piece of 10 bytes; the pieces before are whole
    };
    const Case cases[] = {{"piece 1", 1}, {"piece 2", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const auto parts = pastetest::stretches(c.shortpiece - 1, 300);
        pastetest::writeseries(tmp, "PIECES", "MOVIE", parts, false);
        const std::string shortname = "MOVIE" + pastetest::suffix(c.shortpiece);
        tmp.file(fs::path("PIECES") / shortname, "0123456789");
        Scenario s = Scenario::withDriveC(tmp.path());
        pastetest::dirpaste(s, "C:\\PIECES", "MOVIE.MPG", 'y');
        s.expect("Runtime error 100 in read of C:\\PIECES\\" + shortname + "\n");
        EXPECT_EQ(s.exitcode(), 100);
        EXPECT_EQ(occurrences(s.output(), "Pasting of "), c.shortpiece - 1);
        EXPECT_EQ(s.output().find(PasteDone), std::string::npos);
        // The rebuilt file holds the pieces before; with none, it was never made.
        const fs::path rebuilt = tmp.path() / "PIECES/MOVIE.MPG";
        if (parts.empty()) {
            EXPECT_FALSE(fs::exists(rebuilt));
        } else {
            EXPECT_EQ(readbytes(rebuilt), pastetest::joined(parts));
        }
        EXPECT_EQ(readbytes(tmp.path() / "PIECES" / shortname), "0123456789");
    }
}

}  // namespace
