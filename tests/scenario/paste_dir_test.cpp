// Pasting the pieces of one directory back into the big file.
#include <sys/stat.h>

#include <fstream>

#include "paste_support.h"

using namespace pastetest;

namespace {

// One row of the table for the rebuilding test. The position in `files` gives the piece number, so
// files[0] is written as MOVIE.pr1. `rebuilt` and `pasted` may cover fewer pieces than `files`
// holds, because the paste stops at the first piece flagged last.
struct SeriesCase {
    const char* what;
    std::vector<std::string> files;  ///< piece file contents, MOVIE.pr1 onwards
    std::string rebuilt;             ///< what C:\PIECES\MOVIE.MPG must hold
    int pasted;                      ///< "Pasting of " lines
};

// The cases share twelve stretches of 700 bytes, each made with its own number as the seed, so a
// wrong order or a repeated piece shows in the comparison. The last case overwrites offset 14, the
// flag byte at the end of the 15-byte header, and leaves the data behind it as it was.
std::vector<SeriesCase> seriescases() {
    const auto parts = stretches(12, 700);
    std::vector<SeriesCase> cases;

    // Twelve pieces go past nine, where the file names change from the one-digit to the two-digit
    // pattern. The rebuilt file must hold 12 * 700 = 8400 bytes.
    SeriesCase twelve{"twelve pieces in order", {}, joined(parts), 12};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Only the piece with i = 11 gets the last flag; an earlier flag would end the paste
        // there.
        twelve.files.push_back(piece(parts[i], i + 1 == parts.size()));
    }
    cases.push_back(twelve);

    // The third argument puts another version text into the header. The paste must accept both
    // pieces, so the version text may not decide whether a piece is valid.
    cases.push_back({"another version text",
                     {piece(parts[0], false, "2.9b"), piece(parts[1], true, "    ")},
                     parts[0] + parts[1],
                     2});

    // Pieces 4 and 5 lie in the directory but come after the one flagged last.
    cases.push_back({"pieces after the last one",
                     {piece(parts[0], false), piece(parts[1], false), piece(parts[2], true),
                      piece(parts[3], false), piece(parts[4], true)},
                     joined(parts, 3),
                     3});

    // Any value but 1 means that more pieces follow.
    cases.push_back({"last flag other than 1",
                     {piece(parts[0], false).replace(14, 1, "\x02"), piece(parts[1], true)},
                     parts[0] + parts[1],
                     2});
    return cases;
}

}  // namespace

TEST(PasteFromDir, RebuildsTheSeriesUpToThePieceFlaggedLast) {
    for (const auto& c : seriescases()) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            // Pieces are numbered from 1 while the vector counts from 0, hence the + 1.
            tmp.file("PIECES/MOVIE" + suffix(static_cast<int>(i) + 1), c.files[i]);
        }
        // The temporary directory plays drive C:, so C:\PIECES is PIECES below it. Each case
        // starts its own program on its own directory, which keeps a rebuilt file from reaching
        // the next case.
        Scenario s = Scenario::withDriveC(tmp.path());
        // Y takes the source directory as the destination too, so the rebuilt file appears beside
        // its pieces.
        dirpaste(s, "C:\\PIECES", "MOVIE.MPG", 'Y');
        s.expect("Pasting successfully completed!");
        s.expect("Push <<Enter>>");
        // Counted once the success text is there, so no further piece can follow. In the case with
        // five files the count is 3.
        EXPECT_EQ(occurrences(s.output(), "Pasting of "), c.pasted);
        s.line("");
        menuexit(s);
        EXPECT_EQ(readbytes(tmp.path() / "PIECES/MOVIE.MPG"), c.rebuilt);
    }
}

// The count announced leaves out the header: the piece file has 1015 bytes, the message says 1000.
// The newline answers the (Y/n) question with its default, yes.
TEST(PasteFromDir, AnnouncesTheDataBytesOfEachPiece) {
    TempDir tmp;
    tmp.file("PIECES/MOVIE.pr1", piece(seededbytes(1000), true));
    Scenario s = Scenario::withDriveC(tmp.path());
    dirpaste(s, "C:\\PIECES", "MOVIE.MPG", '\n');
    s.expect("Pasting of 1000 bytes in C:\\PIECES\\MOVIE.MPG ...");
    s.expect("Pasting successfully completed!");
    s.line("");
    menuexit(s);
}

namespace {

// One way to make a good piece unusable. `spoil` gets the path of the piece, so the same table
// serves a refusal at piece 1 and one at piece 4. A plain function pointer is enough because the
// lambdas capture nothing.
struct RefusalCase {
    const char* what;
    std::string line;  ///< the "Fatal error: " line after the piece path
    std::string hint;
    void (*spoil)(const fs::path& piece);
};

const std::string MissingHint = "Probably wrong source directory given...";
const std::string ForeignHint = "File probably changed somehow or was not made with Tandrel...";

// A directory under the name of a piece must be reported just like a piece that is not there, so
// the first two cases expect the same texts.
std::vector<RefusalCase> refusalcases() {
    return {
        {"missing", " is missing!", MissingHint, [](const fs::path& p) { fs::remove(p); }},
        {"a directory", " is missing!", MissingHint,
         [](const fs::path& p) {
             // The file has to go first, since no directory can be made while a file holds that
             // name.
             fs::remove(p);
             fs::create_directory(p);
         }},
        {"foreign", " invalid tandrelx-file!", ForeignHint,
         [](const fs::path& p) {
             // The contents are read before the stream below opens the same path, because opening
             // with trunc empties the file.
             std::string bytes = readbytes(p);
             // Eight characters replace eight, so the file keeps its length and the flag and data
             // keep their offsets. Only the identifying text is wrong.
             bytes.replace(1, 8, "TANDRELx");
             std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
         }},
    };
}

}  // namespace

// When piece 1 is refused there is no rebuilt file yet to clean up, so the program returns to the
// main menu instead of taking the abnormal end.
TEST(PasteFromDir, RefusedFirstPieceGoesBackToTheMenuWithoutAFile) {
    for (const auto& c : refusalcases()) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        writeseries(tmp, "PIECES", "MOVIE", stretches(2, 100));
        c.spoil(tmp.path() / "PIECES/MOVIE.pr1");
        Scenario s = Scenario::withDriveC(tmp.path());
        dirpaste(s, "C:\\PIECES", "MOVIE.MPG", 'y');
        s.expect("Fatal error: C:\\PIECES\\MOVIE.pr1" + c.line);
        s.expect(c.hint);
        s.expect("Process will be terminated!");
        s.expect("Press <<Enter>>");
        s.line("");
        menuexit(s);
        EXPECT_EQ(occurrences(s.output(), "Pasting of "), 0);
        EXPECT_FALSE(fs::exists(tmp.path() / "PIECES/MOVIE.MPG"));
    }
}

// Here pieces 1 to 3 are already in the rebuilt file when piece 4 is refused. The program must
// then delete that file and exit, which is why the test closes with abnormalend and not with
// menuexit.
TEST(PasteFromDir, RefusedLaterPieceEndsAbnormallyAndDeletesTheFile) {
    for (const auto& c : refusalcases()) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const auto parts = stretches(5, 300);
        writeseries(tmp, "PIECES", "MOVIE", parts);
        c.spoil(tmp.path() / "PIECES/MOVIE.pr4");
        Scenario s = Scenario::withDriveC(tmp.path());
        dirpaste(s, "C:\\PIECES", "MOVIE.MPG", 'Y');
        s.expect("Fatal error: C:\\PIECES\\MOVIE.pr4" + c.line);
        s.expect(c.hint);
        s.expect("Press <<Enter>>");
        EXPECT_EQ(occurrences(s.output(), "Pasting of "), 3);
        // The unfinished file is still there while the program waits for Enter, with 3 * 300 = 900
        // bytes. This check must stay before the empty line below, which lets the deletion go
        // ahead.
        EXPECT_EQ(readbytes(tmp.path() / "PIECES/MOVIE.MPG"), joined(parts, 3));
        s.line("");
        abnormalend(s, "C:\\PIECES\\MOVIE.MPG");
        EXPECT_FALSE(fs::exists(tmp.path() / "PIECES/MOVIE.MPG"));
        EXPECT_TRUE(fs::exists(tmp.path() / "PIECES/MOVIE.pr1"));  // pieces are never touched
    }
}

TEST(PasteFromDir, NoPieceAfterNinetyNine) {
    TempDir tmp;
    // With `complete` false none of the 99 pieces is flagged last, so the paste has to look for a
    // piece 100.
    writeseries(tmp, "P", "M", stretches(99, 3), false);
    tmp.file("P/M.p100", piece("xyz", true));  // no cut makes it: it is never read
    Scenario s = Scenario::withDriveC(tmp.path());
    dirpaste(s, "C:\\P", "M.BIN", 'Y');
    // M.p100 does exist on the drive, yet it is reported as missing: the limit comes from the
    // number and not from a look at the directory.
    s.expect("Fatal error: C:\\P\\M.p100 is missing!");
    s.expect("Press <<Enter>>");
    EXPECT_EQ(occurrences(s.output(), "Pasting of "), 99);
    s.line("");
    abnormalend(s, "C:\\P\\M.BIN");
}

TEST(PasteFromDir, OtherDestinationIsAskedAfterN) {
    TempDir tmp;
    const auto parts = stretches(2, 500);
    writeseries(tmp, "PIECES", "MOVIE", parts);
    // The directory must exist beforehand, because the program repeats the question for one that
    // does not.
    tmp.dir("OUT");
    Scenario s = Scenario::withDriveC(tmp.path());
    dirpaste(s, "C:\\PIECES", "MOVIE.MPG", 'n');
    s.expect("Choose way of input of destination directory");
    s.expect("The file MOVIE.MPG will be put in it");
    s.expect("(... and check if enough disk space left)");
    typedir(s, "C:\\OUT");
    s.expect("Pasting of 500 bytes in C:\\OUT\\MOVIE.MPG ...");
    s.expect("Pasting successfully completed!");
    s.line("");
    menuexit(s);
    EXPECT_EQ(readbytes(tmp.path() / "OUT/MOVIE.MPG"), joined(parts));
    EXPECT_FALSE(fs::exists(tmp.path() / "PIECES/MOVIE.MPG"));
}

// Esc at the destination question comes before the first piece is opened, so the program goes back
// to the menu with nothing to delete.
TEST(PasteFromDir, CancelledDestinationReadsNoPiece) {
    TempDir tmp;
    writeseries(tmp, "PIECES", "MOVIE", stretches(2, 50));
    Scenario s = Scenario::withDriveC(tmp.path());
    dirpaste(s, "C:\\PIECES", "MOVIE.MPG", 'N');
    s.expect("Make your choice: ");
    s.keys(Scenario::Esc);
    s.expect("No destination given, exit...");
    menuexit(s);
    EXPECT_EQ(occurrences(s.output(), "Pasting of "), 0);
    EXPECT_FALSE(fs::exists(tmp.path() / "PIECES/MOVIE.MPG"));
}

TEST(PasteFromDir, SourceDirectoryIsAskedUntilItExists) {
    TempDir tmp;
    writeseries(tmp, "PIECES", "MOVIE", stretches(1, 50));
    Scenario s = Scenario::withDriveC(tmp.path());
    pastemenukey(s, "2");
    s.expect("Choose way of input of source directory (LOCATION of CUT FILES)");
    typedir(s, "C:\\NOWHERE");
    s.expect("Dir does not exist! Retry...");
    // After a wrong directory the whole question comes again, so Esc below answers this second
    // round and must still lead out of the loop.
    s.expect("Choose way of input of source directory (LOCATION of CUT FILES)");
    s.expect("Make your choice: ");
    s.keys(Scenario::Esc);
    s.expect("No source directory given, exit...");
    menuexit(s);
}

// The limit is tested from both sides: 59999 bytes are one too few and 60000 are just enough.
// Counting the three headers of 15 bytes would ask for 60045 and wrongly refuse the last case.
TEST(PasteFromDir, MediumTooSmallForTheDataIsRefusedBeforeTheFileIsMade) {
    struct Case {
        std::int64_t capacity;
        bool fits;
    };
    // The three pieces hold 60000 data bytes; their headers are not pasted.
    const Case cases[] = {{30000, false}, {59999, false}, {60000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        TempDir tmp;
        const auto parts = stretches(3, 20000);
        writeseries(tmp, "PIECES", "MOVIE", parts);
        tmp.dir("SMALL");
        Scenario s = Scenario::withDriveC(tmp.path());
        // Drive D: is a directory with a set capacity, so the result does not depend on the room
        // on the real disk.
        s.drive('D', tmp.path() / "SMALL", c.capacity);
        dirpaste(s, "C:\\PIECES", "MOVIE.MPG", 'n');
        typedir(s, "D:\\");
        const std::string freebytes = "Checking free size... " + std::to_string(c.capacity);
        if (c.fits) {
            // One string spans both lines, so the first piece must be announced straight after the
            // check, with nothing in between.
            s.expect(freebytes + " ok\nPasting of 20000 bytes in D:\\MOVIE.MPG ...\n");
            s.expect("Pasting successfully completed!");
            s.line("");
            menuexit(s);
            EXPECT_EQ(readbytes(tmp.path() / "SMALL/MOVIE.MPG"), joined(parts));
            continue;
        }
        s.expect(freebytes +
                 " ERROR!\n"
                 "Not enough diskspace available to continue operation!\n"
                 "You need 60000 bytes free on specified drive.\n"
                 "Push <<ENTER>> to exit program and make space free!\n");
        // Enter ends the program here instead of bringing back the menu, and the exit code is
        // still 0.
        s.line("");
        EXPECT_EQ(s.exitcode(), 0);
        EXPECT_EQ(occurrences(s.output(), "Pasting of "), 0);
        EXPECT_FALSE(fs::exists(tmp.path() / "SMALL/MOVIE.MPG"));
    }
}
