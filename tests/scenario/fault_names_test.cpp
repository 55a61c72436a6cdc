// Host names that are no DOS names, with blanks and bytes outside ASCII, cut
// and pasted back: the program reaches them by their 8.3 aliases, typed or
// chosen in the browser, or by their own names, and names the pieces after
// the file's own name in every case, so that pasting with that name rebuilds
// it.
#include "cut_steps.h"
#include "paste_support.h"

using namespace pastetest;

namespace {

struct NamedFile {
    const char* host;   ///< the file's own name in C:\SRC
    const char* alias;  ///< its 8.3 alias
    int row;            ///< its place in the browser's listing of C:\SRC
    std::int64_t size;
};

const NamedFile Holiday = {"My Holiday Video.mp4", "MYHOLI~1.MP4", 1, 3000};
const NamedFile Summer = {"\xC3\xA9t\xC3\xA9.txt", "__T__~1.TXT", 2, 2001};

/// How the source is given at the file question.
enum class Way { TypedAlias, Browsed, TypedName };

/// The name the program knows the file by.
std::string nameof(const NamedFile& f, Way way) {
    return way == Way::TypedName ? f.host : f.alias;
}

/// Cuts C:\SRC\<name> into 2 pieces in C:\MYPIEC~1 ("My Pieces").
void cutnamed(Scenario& s, const NamedFile& f, Way way) {
    s.expect("Make your choice: ");
    s.key('1');
    s.expect("Make your choice: ");
    if (way != Way::Browsed) {
        s.key('2');
        s.expect("Source (<<ENTER>> to escape): ");
        s.line("C:\\SRC\\" + nameof(f, way));
    } else {
        s.key('1');
        s.expect("Browsing 2 files and/or directories in...");
        for (int n = 1; n < f.row; ++n) {
            s.keys(Scenario::Down);
        }
        s.keys("\n");
    }
    s.expect("Chosen file C:\\SRC\\" + nameof(f, way) +
             "\nwith filesize: " + std::to_string(f.size) + " bytes\n");
    s.expect("Make your choice: ");
    s.key('3');
    cutsteps::piececount(s, "2");
    s.key('n');
    typedir(s, "C:\\MYPIEC~1");
    s.expect("Successfull end of cutting...");
    s.expect("Push <<Enter>>");
    s.line("");
}

TEST(FaultNames, BlanksAndNonAsciiBytesSurviveACutAndAPaste) {
    struct Case {
        const NamedFile* file;
        Way way;
    };
    const Case cases[] = {
        {&Holiday, Way::TypedAlias}, {&Holiday, Way::Browsed},   {&Summer, Way::TypedAlias},
        {&Summer, Way::Browsed},     {&Holiday, Way::TypedName}, {&Summer, Way::TypedName},
    };
    for (const Case& c : cases) {
        const NamedFile& f = *c.file;
        const std::string name = nameof(f, c.way);
        SCOPED_TRACE(name + (c.way == Way::Browsed ? ", browsed" : ", typed"));
        TempDir tmp;
        tmp.patterned(fs::path("SRC") / Holiday.host, Holiday.size);
        tmp.patterned(fs::path("SRC") / Summer.host, Summer.size);
        tmp.dir("My Pieces");
        tmp.dir("OUT");
        Scenario s = Scenario::withDrives(tmp.path() / "SRC");
        s.drive('C', tmp.path());
        cutnamed(s, f, c.way);
        const std::string host = f.host;
        const std::string base = host.substr(0, host.rfind('.'));
        dirpaste(s, "C:\\MYPIEC~1", host, 'n');
        typedir(s, "C:\\OUT");
        s.expect("Pasting of ");
        s.expect("Pasting successfully completed!");
        s.line("");
        menuexit(s);
        const fs::path pieces = tmp.path() / "My Pieces";
        const std::int64_t first = f.size / 2 + 1;
        EXPECT_EQ(fs::file_size(pieces / (base + ".pr1")), static_cast<std::uintmax_t>(15 + first));
        EXPECT_EQ(fs::file_size(pieces / (base + ".pr2")),
                  static_cast<std::uintmax_t>(15 + f.size - first));
        EXPECT_TRUE(readbytes(tmp.path() / "OUT" / host) == patternbytes(0, f.size));
        EXPECT_TRUE(readbytes(tmp.path() / "SRC" / f.host) == patternbytes(0, f.size));
    }
}

TEST(FaultNames, AHostNameWithAWildcardKeepsItsAliasForThePieces) {
    // "*" and "?" would make the piece names patterns: the alias names them.
    TempDir tmp;
    tmp.patterned("SRC/a*b?.dat", 2000);
    Scenario s = Scenario::withDriveC(tmp.path());
    cutsteps::startcut(s, "C:\\SRC\\A_B_~1.DAT", '3');
    cutsteps::piececount(s, "2");
    s.key('y');
    s.expect("C:\\SRC\\A_B_~1.pr1\nCreating header...\n");
    s.expect("Successfull end of cutting...");
    cutsteps::endcut(s);
    cutsteps::expectpieces(tmp.path() / "SRC", "A_B_~1", {1001, 999});
}

}  // namespace
