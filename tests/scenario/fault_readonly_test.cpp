// Sources and pieces are only read: a read-only source on a write-protected
// medium is cut like any other, read-only pieces are pasted like any other,
// and a read-only attribute the cut lifted is put back however the program
// ends.
#include <sys/stat.h>

#include <csignal>

#include "cut_steps.h"
#include "paste_support.h"

namespace {

// Masks st_mode with 07777, so the file type bits drop out and the result compares directly with
// values such as 0444. A failing stat is recorded as a test failure but does not stop the test; st
// is zeroed first, so the value returned then is not garbage.
mode_t modeof(const fs::path& file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return st.st_mode & 07777;
}

/// Answers the read-only question for `dospath` with "2".
void lift(Scenario& s, const std::string& dospath) {
    // Call this right after the source is given: the question has to be on screen before the key
    // is sent.
    s.expect("You chose " + dospath + " which is a READONLY file...");
    s.expect("Make your choice: ");
    s.key('2');
}

TEST(FaultReadOnly, ReadOnlySourceOnAWriteProtectedMediumIsCut) {
    TempDir tmp;
    const fs::path source = tmp.patterned("CD/SMALL.DAT", 1000);
    // Made read-only only after its bytes are written.
    ASSERT_EQ(::chmod(source.c_str(), 0444), 0);
    tmp.dir("OUT");
    Scenario s = Scenario::withDriveC(tmp.path());
    s.drive('D', tmp.path() / "CD", -1, true);
    cutsteps::typesource(s, "D:\\SMALL.DAT");
    lift(s, "D:\\SMALL.DAT");
    s.expect("Chosen file D:\\SMALL.DAT\nwith filesize: 1000 bytes");
    s.expect("Make your choice: ");
    s.key('3');
    cutsteps::piececount(s, "2");
    // Declines the source's own directory, which lies on the write-protected drive, so the pieces
    // need the directory typed next.
    s.key('n');
    pastetest::typedir(s, "C:\\OUT");
    s.expect("Successfull end of cutting...\n\nPush <<Enter>>");
    s.line("");
    s.expect("Make your choice: ");
    s.key('3');
    EXPECT_EQ(s.exitcode(), 0);
    // The attribute could not be changed there, so there is nothing to put back.
    EXPECT_EQ(s.output().find("Automatic reset of file settings"), std::string::npos);
    // The first piece takes 1000 / 2 + 1 = 501 bytes and the second the remaining 499.
    cutsteps::expectpieces(tmp.path() / "OUT", "SMALL", {501, 499});
    EXPECT_EQ(modeof(source), 0444u);
}

TEST(FaultReadOnly, ReadOnlyPiecesArePasted) {
    for (const bool fromdisks : {false, true}) {
        SCOPED_TRACE(fromdisks ? "from disks" : "from a directory");
        TempDir tmp;
        const auto parts = pastetest::stretches(2, 300);
        pastetest::writeseries(tmp, "P", "MOVIE", parts);
        for (int n = 1; n <= 2; ++n) {
            ASSERT_EQ(::chmod((tmp.path() / "P" / ("MOVIE" + pastetest::suffix(n))).c_str(), 0444),
                      0);
        }
        tmp.dir("OUT");
        Scenario s = Scenario::withDriveC(tmp.path());
        // Drive A: shows the directory that holds both pieces, so the disk paste finds each one
        // without a swap.
        s.drive('A', tmp.path() / "P");
        if (fromdisks) {
            pastetest::diskpaste(s, 'A', "MOVIE.MPG", "C:\\OUT");
        } else {
            pastetest::dirpaste(s, "C:\\P", "MOVIE.MPG", 'n');
            pastetest::typedir(s, "C:\\OUT");
        }
        for (int n = 1; n <= 2; ++n) {
            // Only the disk paste asks for a disk before each piece; from a directory the two
            // 300-byte pieces follow one another unprompted.
            if (fromdisks) {
                s.expect(pastetest::diskprompt(n));
                s.key('\n');
            }
            s.expect("Pasting of 300 bytes in C:\\OUT\\MOVIE.MPG ...\n");
        }
        s.expect("Pasting successfully completed!");
        s.line("");
        pastetest::menuexit(s);
        EXPECT_EQ(readbytes(tmp.path() / "OUT/MOVIE.MPG"), pastetest::joined(parts));
        EXPECT_EQ(modeof(tmp.path() / "P/MOVIE.pr1"), 0444u);
    }
}

TEST(FaultReadOnly, LiftedAttributeIsPutBackOnEveryWayOut) {
    struct Case {
        const char* what;
        // A plain function pointer: the lambdas below capture nothing and get the scenario and the
        // directory as arguments.
        void (*end)(Scenario& s, const TempDir& tmp);
        int exitcode;
    };
    // Typed Ctrl+C, SIGINT and end of input end with 255, the other signals with 128 plus their
    // number (SIGTERM, 15, gives 143), and a run-time error with its own number.
    const Case cases[] = {
        {"Ctrl+C typed", [](Scenario& s, const TempDir&) { s.key('\x03'); }, 255},
        {"SIGINT", [](Scenario& s, const TempDir&) { s.signal(SIGINT); }, 255},
        {"SIGTERM", [](Scenario& s, const TempDir&) { s.signal(SIGTERM); }, 128 + SIGTERM},
        {"SIGHUP", [](Scenario& s, const TempDir&) { s.signal(SIGHUP); }, 128 + SIGHUP},
        {"SIGUSR1", [](Scenario& s, const TempDir&) { s.signal(SIGUSR1); }, 128 + SIGUSR1},
        {"SIGALRM", [](Scenario& s, const TempDir&) { s.signal(SIGALRM); }, 128 + SIGALRM},
        {"end of input", [](Scenario& s, const TempDir&) { s.closeinput(); }, 255},
        {"a run-time error",
         [](Scenario& s, const TempDir& tmp) {
             // The disk holds an old piece 1 and shrinks while the user is
             // asked about it: the copy fails as on a full medium.
             s.drive('A', tmp.path() / "DISK", 2000);
             // Answers the "Insert new disk" prompt at which the loop below leaves every case.
             s.line("");
             s.expect("Proceed??? (y/N) (default = NO)\n");
             // With 2000 bytes free a piece takes 50 less, 1950 bytes, which 500 cannot hold.
             s.drive('A', tmp.path() / "DISK", 500);
             s.key('y');
             s.expect("Runtime error 101 in ");
         },
         101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const fs::path source = tmp.patterned("RO.DAT", 3000);
        ASSERT_EQ(::chmod(source.c_str(), 0444), 0);
        tmp.file("DISK/RO.pr1", "old");
        Scenario s = Scenario::withDriveC(tmp.path());
        cutsteps::typesource(s, "C:\\RO.DAT");
        lift(s, "C:\\RO.DAT");
        s.expect("Make your choice: ");
        s.key('1');
        cutsteps::diskdrive(s, 'A', "");
        s.expect("Insert new disk and push <<ENTER>>");
        // Tests just the owner's write bit. Without this check the final 0444 would also pass if
        // the attribute had never been lifted.
        EXPECT_EQ(modeof(source) & 0200, 0200u) << "lifted for the cut";
        c.end(s, tmp);
        // The exit code comes before the mode, because the attribute is put back while the program
        // ends.
        EXPECT_EQ(s.exitcode(), c.exitcode);
        EXPECT_EQ(modeof(source), 0444u);
    }
}

}  // namespace
