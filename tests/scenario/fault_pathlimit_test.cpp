// Only 79 characters of a path reach a file operation. A path the program
// builds that would be longer (a piece, the rebuilt file) is refused before
// anything is written, with a message naming the limit, instead of being cut
// into the name of another file; a longer source is refused at its choice.
#include <algorithm>

#include "cut_steps.h"
#include "paste_support.h"

namespace {

/// A directory path of exactly 70 characters on C:, made below `tmp`.
std::string dir70(const TempDir& tmp) {
    const std::string dir =
        "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\ABCD";
    std::string host = dir.substr(3);
    std::replace(host.begin(), host.end(), '\\', '/');
    tmp.dir(host);
    return dir;
}

fs::path hostof(const TempDir& tmp, const std::string& dospath) {
    std::string host = dospath.substr(3);
    std::replace(host.begin(), host.end(), '\\', '/');
    return tmp.path() / host;
}

/// The refusal of a path the program built.
std::string toolong(const std::string& path) {
    return "Error: path too long (more than 79 characters):\n" + path +
           "\nChoose a shorter name or directory!\nPress <<ENTER>>\n";
}

TEST(FaultPathLimit, SourcePathOver79IsRefusedAndAskedAgain) {
    TempDir tmp;
    const std::string dir = dir70(tmp);
    // The first 79 characters of ...\ARCHV.DAT name this other file.
    tmp.patterned(hostof(tmp, dir + "\\ARCHV.DA"), 3000);
    Scenario s = Scenario::withDriveC(tmp.path());
    cutsteps::typesource(s, dir + "\\ARCHV.DAT");
    s.expect("ERROR: path too long (more than 79 characters); choose a shorter one!\n");
    s.expect("Choose way of input of FILE to cut...");
    s.expect("Make your choice: ");
    s.keys(Scenario::Esc);
    s.expect("No filename given, returning to main menu...");
    pastetest::menuexit(s);
    EXPECT_EQ(s.output().find("Chosen file"), std::string::npos);
    cutsteps::expectnopieces(hostof(tmp, dir), "ARCHV");
}

TEST(FaultPathLimit, PiecePathOver79IsRefusedBeforeAnyPiece) {
    struct Case {
        const char* what;
        bool todisks;
    };
    const Case cases[] = {{"into the source's directory", false}, {"onto disks", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        // By number: C:\<70>\ARCHV.BI (79 characters) gives ...\ARCHV.pr1 (80).
        // To disks: C:\<73 n>.x (78) gives A:\<73 n>.pr1 (80).
        const std::string name73(73, 'n');
        const std::string source = c.todisks ? "C:\\" + name73 + ".x" : dir70(tmp) + "\\ARCHV.BI";
        const std::string piece =
            c.todisks ? "A:\\" + name73 + ".pr1" : source.substr(0, source.size() - 3) + ".pr1";
        const fs::path host = tmp.patterned(hostof(tmp, source), 3000);
        Scenario s = Scenario::withDriveC(tmp.path());
        s.drive('A', tmp.dir("DISK"));
        cutsteps::startcut(s, source, c.todisks ? '1' : '3');
        if (c.todisks) {
            s.expect("Give letter of disk drive: ");
            s.key('A');
        } else {
            cutsteps::piececount(s, "3");
            s.key('y');
        }
        s.expect(toolong(piece));
        s.line("");
        cutsteps::endcut(s);
        EXPECT_EQ(s.output().find("Successfull end of cutting..."), std::string::npos);
        EXPECT_TRUE(fs::is_empty(tmp.path() / "DISK"));
        const std::string base = host.stem().string();
        cutsteps::expectnopieces(host.parent_path(), base);
        EXPECT_FALSE(fs::exists(host.parent_path() / (base + ".pr")));
        EXPECT_TRUE(readbytes(host) == patternbytes(0, 3000));
    }
}

TEST(FaultPathLimit, PastePathOver79IsRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        bool fromdisks;  ///< pieces on disks, rebuilt in the long directory; else the reverse
    };
    const Case cases[] = {{"the rebuilt file", true}, {"the pieces", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const std::string dir = dir70(tmp);
        tmp.file("DISK1/MOVIE.pr1", pastetest::piece("data of disk one", true));
        tmp.file(hostof(tmp, dir + "\\MOVIE.pr1"), pastetest::piece("data of piece one", true));
        tmp.dir("OUT");
        Scenario s = Scenario::withDriveC(tmp.path());
        s.drive('A', tmp.path() / "DISK1");
        if (c.fromdisks) {
            pastetest::diskpaste(s, 'A', "MOVIE.MPG", dir);
        } else {
            pastetest::dirpaste(s, dir, "MOVIE.MPG", 'n');
            pastetest::typedir(s, "C:\\OUT");
        }
        s.expect(toolong(c.fromdisks ? dir + "\\MOVIE.MPG" : dir + "\\MOVIE.pr1"));
        s.line("");
        pastetest::menuexit(s);
        EXPECT_EQ(occurrences(s.output(), "Pasting of "), 0);
        EXPECT_TRUE(fs::is_empty(tmp.path() / "OUT"));
        EXPECT_FALSE(fs::exists(hostof(tmp, dir + "\\MOVIE.MP")));
        EXPECT_FALSE(fs::exists(hostof(tmp, dir + "\\MOVIE.MPG")));
    }
}

}  // namespace
