// Paths typed the way a Linux user types them, at every prompt that takes a
// path: a host path, a path from the current drive's root, '/' as separator,
// a directory with a trailing backslash. Each reaches the same file or
// directory, and every later step (free space, messages, piece and rebuilt
// file names) shows one completed DOS path with single backslashes.
#include <gtest/gtest.h>

#include <string>

#include "cut_steps.h"
#include "paste_support.h"
#include "scenario.h"

using namespace cutsteps;

namespace {

/// The ways of typing the directory C:\OUT on the drive C: of `disk`.
std::vector<std::string> waysto(const TempDir& disk, const std::string& name) {
    // The first two are host paths and depend on `disk`; the other four read the same for every
    // disk. A caller that builds the list from one directory and runs on another has to exchange
    // the front of the host paths.
    return {(disk.path() / name).string(),
            (disk.path() / name).string() + "/",
            "\\" + name,
            "C:/" + name,
            "c:\\" + name + "\\",
            "C:\\\\" + name};
}

/// The completed path as the program shows it (the drive letter as typed).
std::string shown(const std::string& typed, const std::string& name) {
    // Only the way that begins with a small "c:" keeps it: "c:\OUT\" is shown as "c:\OUT", while a
    // host path, "\OUT" and "C:/OUT" are all shown as "C:\OUT".
    return (typed.starts_with("c:") ? "c:\\" : "C:\\") + name;
}

// Each round gets a disk of its own, so no pieces of an earlier round take up space or stand in
// the way. The list of ways is needed before that disk exists, which is why it is built from
// `probe`, where nothing is ever written.
TEST(TypedPaths, CutDestinationMeasuresItsDriveAndNamesPiecesWithOneBackslash) {
    TempDir probe;
    for (const std::string& typed : waysto(probe, "OUT")) {
        SCOPED_TRACE(typed);
        TempDir disk;
        disk.patterned("SRC.DAT", 1000);
        disk.dir("OUT");
        // The medium holds 5000 bytes; the source takes 1000 of them.
        Scenario s = Scenario::withDrives(disk.path());
        s.drive('C', disk.path(), 5000);
        // A host path made from `probe` gets the path of this round's disk in front and keeps its
        // tail, "/OUT" or "/OUT/". The DOS ways are typed unchanged.
        const std::string answer =
            typed.starts_with(probe.path().string())
                ? disk.path().string() + typed.substr(probe.path().string().size())
                : typed;
        startcut(s, "C:\\SRC.DAT", '3');
        piececount(s, "2");
        s.key('n');
        typedir(s, answer);
        s.expect("Checking free size... 4000 ok\n");
        s.expect("Piece number: 1\n" + shown(typed, "OUT") + "\\SRC.pr1\n");
        endcut(s);
        // The pieces must add up to the source: 501 + 499 = 1000 bytes.
        expectpieces(disk.path() / "OUT", "SRC", {501, 499});
    }
}

// Here one disk serves all rounds, and the program works in WORK, so that "../IN/SRC.DAT" has a
// directory to climb out of while the other ways start at the root.
TEST(TypedPaths, SourceIsFoundAndMeasuredHoweverTyped) {
    TempDir disk;
    disk.patterned("IN/SRC.DAT", 1000);
    disk.dir("WORK");
    const std::string ways[] = {(disk.path() / "IN/SRC.DAT").string(),
                                "\\IN\\SRC.DAT",
                                "\\IN/SRC.DAT",
                                "C:/IN/SRC.DAT",
                                "C:\\IN\\\\SRC.DAT",
                                "../IN/SRC.DAT"};
    for (const std::string& typed : ways) {
        SCOPED_TRACE(typed);
        Scenario s = Scenario::withDrives(disk.path() / "WORK");
        s.drive('C', disk.path(), 5000);
        startcut(s, typed, '3');
        piececount(s, "2");
        // With 'y' no directory is typed and the pieces land beside the source, in C:\IN; the test
        // above answers 'n' to be asked for one.
        s.key('y');
        s.expect("Checking free size... 4000 ok\n");
        s.expect("C:\\IN\\SRC.pr2\n");
        endcut(s);
        EXPECT_NE(s.output().find("Chosen file C:\\IN\\SRC.DAT\nwith filesize: 1000 bytes"),
                  std::string::npos);
        expectpieces(disk.path() / "IN", "SRC", {501, 499});
        // The disk is shared, so the pieces must go before the next round: left in place they
        // would take another 1000 bytes of the 5000, and the free size would no longer be 4000.
        fs::remove(disk.path() / "IN/SRC.pr1");
        fs::remove(disk.path() / "IN/SRC.pr2");
    }
}

TEST(TypedPaths, PasteDirectoriesAreFoundHoweverTyped) {
    using namespace pastetest;
    TempDir probe;
    const auto parts = stretches(2, 300);
    const auto sources = waysto(probe, "PIECES");
    const auto destinations = waysto(probe, "OUT");
    // Both lists have the same order, so one index types the two directories in the same manner;
    // mixed pairs are not tried.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        SCOPED_TRACE(sources[i] + " into " + destinations[i]);
        TempDir tmp;
        writeseries(tmp, "PIECES", "MOVIE", parts);
        tmp.dir("OUT");
        // Exchanges the front of a host path as in the cut test, for the source and the
        // destination alike. The messages below are still worked out from the unchanged text,
        // since shown() looks only at how it begins.
        const auto real = [&](const std::string& typed) {
            return typed.starts_with(probe.path().string())
                       ? tmp.path().string() + typed.substr(probe.path().string().size())
                       : typed;
        };
        Scenario s = Scenario::withDriveC(tmp.path());
        pastemenukey(s, "2");
        typedir(s, real(sources[i]));
        bigname(s, "MOVIE.MPG");
        s.expect("... " + shown(sources[i], "PIECES") + " (+check if enough space)? (Y/n) ");
        s.key('n');
        typedir(s, real(destinations[i]));
        s.expect("Pasting of 300 bytes in " + shown(destinations[i], "OUT") + "\\MOVIE.MPG ...");
        s.expect("Pasting successfully completed!");
        s.expect("Push <<Enter>>");
        s.line("");
        menuexit(s);
        EXPECT_EQ(readbytes(tmp.path() / "OUT/MOVIE.MPG"), joined(parts));
    }
}

// At a drive's root the trailing backslash belongs to the path, so it has to stay in "a:\" and yet
// not be doubled when a file name is appended. The cut writes its pieces to the root of A:, and
// the paste then reads them from there.
TEST(TypedPaths, DriveRootWithTrailingBackslashGivesOneBackslash) {
    using namespace pastetest;
    TempDir c;
    TempDir a;
    c.patterned("SRC.DAT", 1000);
    {
        Scenario s = Scenario::withDrives(c.path());
        s.drive('C', c.path());
        s.drive('A', a.path());
        startcut(s, "C:\\SRC.DAT", '3');
        piececount(s, "2");
        s.key('n');
        typedir(s, "a:\\");
        s.expect("Piece number: 1\na:\\SRC.pr1\n");
        s.expect("a:\\SRC.pr2\n");
        endcut(s);
        // Searches everything the program wrote, so a doubled backslash in a message that no
        // expect() names fails too.
        EXPECT_EQ(s.output().find("\\\\"), std::string::npos) << s.output();
    }
    expectpieces(a.path(), "SRC", {501, 499});
    Scenario s = Scenario::withDrives(c.path());
    s.drive('C', c.path());
    s.drive('A', a.path());
    pastemenukey(s, "2");
    typedir(s, "a:\\");
    bigname(s, "SRC.DAT");
    s.expect("... a:\\ (+check if enough space)? (Y/n) ");
    s.key('y');
    // The count is that of the first piece, 501 bytes, not of the whole file. The 'y' before it
    // puts the rebuilt file into the directory of the pieces, so no destination is typed.
    s.expect("Pasting of 501 bytes in a:\\SRC.DAT ...");
    s.expect("Pasting successfully completed!");
    s.expect("Push <<Enter>>");
    s.line("");
    menuexit(s);
    EXPECT_EQ(s.output().find("\\\\"), std::string::npos) << s.output();
    EXPECT_EQ(readbytes(a.path() / "SRC.DAT"), patternbytes(0, 1000));
}

}  // namespace
