// Every way of cutting followed by the matching paste gives the source back
// byte for byte.
#include "cut_steps.h"
#include "paste_support.h"

using namespace pastetest;

namespace {

constexpr std::int64_t SourceBytes = 10000;
constexpr std::int64_t DiskBytes = 4000;  // three disks: 3950, 3950 and 2100 data bytes

/// From the main menu to the cut option menu, with C:\SRC\FILM.AVI typed.
void cutsource(Scenario& s) {
    s.expect("Make your choice: ");
    s.key('1');
    s.expect("Make your choice: ");
    s.key('2');
    s.expect("Source (<<ENTER>> to escape): ");
    s.line("C:\\SRC\\FILM.AVI");
    s.expect("with filesize: " + std::to_string(SourceBytes) + " bytes");
    s.expect("Make your choice: ");
}

/// The end of a cut, back to the main menu.
void cutdone(Scenario& s) {
    s.expect("Successfull end of cutting...");
    s.expect("Push <<Enter>>");
    s.line("");
}

void disk(Scenario& s, const TempDir& tmp, int n) {
    s.drive('A', tmp.path() / ("DISK" + std::to_string(n)), DiskBytes);
}

/// Pieces of at most 3000 bytes next to the source; pasted into C:\OUT.
fs::path bysize(Scenario& s, const TempDir&) {
    cutsource(s);
    s.key('2');
    s.expect("Make your choice: ");
    s.key('1');
    s.expect("bytes: ");
    s.line("3000");
    s.expect("The total number of pieces will be: 4");
    s.expect("(Y/n) ");
    s.key('Y');
    cutdone(s);
    dirpaste(s, "C:\\SRC", "FILM.AVI", 'n');
    typedir(s, "C:\\OUT");
    return "OUT/FILM.AVI";
}

/// Five pieces in C:\PIECES; pasted next to them.
fs::path bynumber(Scenario& s, const TempDir&) {
    cutsource(s);
    s.key('3');
    cutsteps::piececount(s, "5");
    s.key('n');
    s.expect("Choose way of input of DESTINATION DIRECTORY...");
    typedir(s, "C:\\PIECES");
    cutdone(s);
    dirpaste(s, "C:\\PIECES", "FILM.AVI", 'Y');
    return "PIECES/FILM.AVI";
}

/// Three disks in drive A; pasted into C:\OUT.
fs::path todisks(Scenario& s, const TempDir& tmp) {
    cutsource(s);
    s.key('1');
    cutsteps::diskdrive(s, 'A', "");
    s.expect("Insert new disk and push <<ENTER>>");
    disk(s, tmp, 1);
    s.line("");
    for (int n = 2; n <= 3; ++n) {
        s.expect("Insert new disk and <<ENTER>>");
        disk(s, tmp, n);
        s.line("");
    }
    cutdone(s);
    diskpaste(s, 'A', "FILM.AVI", "C:\\OUT");
    for (int n = 1; n <= 3; ++n) {
        s.expect(diskprompt(n));
        disk(s, tmp, n);
        s.key('\n');
    }
    return "OUT/FILM.AVI";
}

}  // namespace

TEST(RoundTrip, EveryCutPastesBackToTheSource) {
    struct Case {
        const char* what;
        fs::path (*cutandpaste)(Scenario& s, const TempDir& tmp);
        int pieces;
    };
    const std::vector<Case> cases = {
        {"by size", bysize, 4},
        {"by number", bynumber, 5},
        {"to disks", todisks, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const fs::path source = tmp.patterned("SRC/FILM.AVI", SourceBytes);
        for (const char* dir : {"OUT", "PIECES", "DISK1", "DISK2", "DISK3"}) {
            tmp.dir(dir);
        }
        Scenario s = Scenario::withDriveC(tmp.path());
        const fs::path rebuilt = c.cutandpaste(s, tmp);
        s.expect("Pasting successfully completed!");
        s.line("");
        menuexit(s);
        EXPECT_EQ(occurrences(s.output(), "Pasting of "), c.pieces);
        EXPECT_EQ(readbytes(tmp.path() / rebuilt), readbytes(source));
    }
}
