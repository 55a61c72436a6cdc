// The abnormal end of a paste that cannot finish.
#include <sys/stat.h>

#include "paste_support.h"
#include "platform/console/console.h"
#include "screen.h"

using namespace tandrel::platform;

using namespace pastetest;

namespace {

/// A directory paste of C:\PIECES whose second piece is missing, up to the
/// ENTER that starts the abnormal end.
Scenario missingsecond(const TempDir& tmp) {
    // The `false` marks the piece as not the last one, so the paste goes on to look for MOVIE.pr2.
    tmp.file("PIECES/MOVIE.pr1", piece("first piece", false));
    Scenario s = Scenario::withDriveC(tmp.path());
    // With 'Y' the big file is built beside the pieces, in C:\PIECES, and no other directory is
    // typed in.
    dirpaste(s, "C:\\PIECES", "MOVIE.MPG", 'Y');
    s.expect("Fatal error: C:\\PIECES\\MOVIE.pr2 is missing!");
    s.expect("Press <<Enter>>");
    return s;
}

}  // namespace

TEST(AbortPaste, LinesInRedBetweenTheNormalColours) {
    TempDir tmp;
    Scenario s = missingsecond(tmp);
    s.line("");
    s.expect("Push <<Enter>> to exit");
    Screen screen;
    screen.feed(s.rawoutput());
    // Rows count from 1, so 0 means the heading has not been found. Its row is searched for
    // because it depends on how much dialogue came before it.
    int first = 0;
    for (int row = 1; row <= 25 && first == 0; ++row) {
        first = screen.row(row) == "Abnormal end of pasting..." ? row : 0;
    }
    ASSERT_GT(first, 0) << screen.dump();
    EXPECT_NE(screen.fg(first, 1), Red);
    EXPECT_EQ(screen.row(first + 1), "Attention:");
    EXPECT_EQ(screen.row(first + 4), "file should be auto-deleted succesfully");
    EXPECT_EQ(screen.row(first + 8), "... BECAUSE OTHERWISE YOUR SYSTEM WILL POSSIBLY HANG.");
    // Red starts below the heading and ends before the last prompt: with the heading in row 10,
    // rows 11 to 18 are red and row 19 is not.
    for (int row = first + 1; row <= first + 8; ++row) {
        EXPECT_EQ(screen.fg(row, 1), Red) << screen.row(row);
    }
    EXPECT_EQ(screen.row(first + 9), "Push <<Enter>> to exit");
    EXPECT_NE(screen.fg(first + 9, 1), Red);
    s.line("");
    EXPECT_EQ(s.exitcode(), 0);
    EXPECT_FALSE(fs::exists(tmp.path() / "PIECES/MOVIE.MPG"));
}

TEST(AbortPaste, RebuiltFileThatCannotBeDeleted) {
    struct Case {
        const char* what;
        void (*meddle)(const fs::path& rebuilt);
        // Whether the unfinished file is still there after the program has ended.
        bool stays;
    };
    // Both cases must give the same failure message. On POSIX a file's own mode does not prevent
    // its removal, so the read-only file stays only if the program itself declines to delete it.
    const std::vector<Case> cases = {
        {"removed by hand", [](const fs::path& f) { fs::remove(f); }, false},
        {"made read-only", [](const fs::path& f) { ::chmod(f.c_str(), 0444); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        tmp.file("DISK1/MOVIE.pr1", piece("disk one", false));
        tmp.dir("OUT");
        Scenario s = Scenario::withDriveC(tmp.path());
        s.drive('A', tmp.path() / "DISK1");
        diskpaste(s, 'A', "MOVIE.MPG", "C:\\OUT");
        s.expect(diskprompt(1));
        s.key('\n');
        // The prompt for disk 2 shows that the paste is past disk 1, so `meddle` runs while the
        // program waits for a key and before ESC starts the deletion.
        s.expect(diskprompt(2));
        c.meddle(tmp.path() / "OUT/MOVIE.MPG");
        s.keys(Scenario::Esc);
        s.expect("... auto deleting of uncomplete file C:\\OUT\\MOVIE.MPG!! ...");
        s.expect("Cannot find C:\\OUT\\MOVIE.MPG or it is readonly... delete failed!");
        s.expect("auto-deletion probably failed!!");
        s.expect("PLEASE CHECK IF THE UNCOMPLETE FILE C:\\OUT\\MOVIE.MPG HAS");
        s.expect("Push <<Enter>> to exit");
        s.line("");
        EXPECT_EQ(s.exitcode(), 0);
        // The text for a deletion that worked must not appear beside the failure.
        EXPECT_EQ(s.output().find("auto-deleted succesfully"), std::string::npos);
        EXPECT_EQ(fs::exists(tmp.path() / "OUT/MOVIE.MPG"), c.stays);
    }
}
