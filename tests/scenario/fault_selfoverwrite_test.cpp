// No piece is ever the file being cut, and no rebuilt file is ever one of the
// pieces being pasted: such a cut or paste is refused with a message before
// anything is written or deleted.
#include "cut_steps.h"
#include "paste_support.h"

namespace {

TEST(FaultSelfOverwrite, APieceThatWouldBeTheSourceIsRefusedBeforeAnyPiece) {
    struct Case {
        const char* source;  ///< in C:\, cut by number into 3 pieces next to it
        int piece;           ///< the piece that would be the source
    };
    const Case cases[] = {{"X.pr1", 1}, {"X.pr3", 3}, {"x.PR2", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        TempDir tmp;
        const fs::path source = tmp.patterned(c.source, 3000);
        Scenario s = Scenario::withDriveC(tmp.path());
        cutsteps::startcut(s, std::string("C:\\") + c.source, '3');
        cutsteps::piececount(s, "3");
        s.key('y');
        const std::string base = fs::path(c.source).stem().string();
        s.expect("Error: the piece C:\\" + base + cutsteps::suffix(c.piece) +
                 " would be the file to cut itself!\n"
                 "Choose another destination or rename the file first.\n"
                 "Press <<ENTER>>\n");
        s.line("");
        cutsteps::endcut(s);
        EXPECT_EQ(s.output().find("Creating header..."), std::string::npos);
        EXPECT_TRUE(readbytes(source) == patternbytes(0, 3000));
        EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);
    }
}

TEST(FaultSelfOverwrite, ADiskHoldingTheSourceAsItsPieceIsRefused) {
    // The source is the file that piece 2 would be once DISK2 is in drive A.
    TempDir tmp;
    const fs::path source = tmp.patterned("DISK2/X.pr2", 3000);
    Scenario s = Scenario::withDriveC(tmp.path());
    cutsteps::startcut(s, "C:\\DISK2\\X.pr2", '1');
    cutsteps::diskdrive(s, 'A', "");
    s.expect("Insert new disk and push <<ENTER>>");
    s.drive('A', tmp.dir("DISK1"), 2000);
    s.line("");
    s.expect("Copying 1950 bytes...\n");
    s.expect("Insert new disk and <<ENTER>>");
    s.drive('A', tmp.path() / "DISK2", 6000);
    s.line("");
    s.expect(
        "A:\\X.pr2\n"
        "Error: the piece A:\\X.pr2 would be the file to cut itself!\n"
        "Choose another destination or rename the file first.\n"
        "Press <<ENTER>>\n");
    s.line("");
    cutsteps::endcut(s);
    EXPECT_EQ(s.output().find("Successfull end of cutting..."), std::string::npos);
    EXPECT_TRUE(readbytes(source) == patternbytes(0, 3000));
}

TEST(FaultSelfOverwrite, ARebuiltFileThatWouldBeAPieceIsRefusedBeforeTheDeleteQuestion) {
    const std::string Piece = " would be one of its own pieces!";
    const std::string Checksums = " would be the checksum file of its pieces!";
    struct Case {
        const char* bigname;
        bool fromdisks;
        const char* linkto;  ///< the big file is already there as a hard link to this file
        std::string clash;
    };
    const Case cases[] = {
        {"X.pr1", false, nullptr, Piece},        {"x.PR3", false, nullptr, Piece},
        {"X.pr2", true, nullptr, Piece},         {"X.dat", false, "X.pr2", Piece},
        {"X.pa1", false, nullptr, Piece},        {"x.SHA256", false, nullptr, Checksums},
        {"X.dat", false, "X.sha256", Checksums}, {"X.dat", false, "X.pa1", Piece},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bigname) + (c.linkto ? std::string(" = ") + c.linkto : ""));
        TempDir tmp;
        const auto parts = pastetest::stretches(3, 100);
        pastetest::writeseries(tmp, "P", "X", parts);
        // Beside the pieces: their checksum file and a recovery piece (never
        // read before the refusal: any bytes do).
        tmp.file("P/X.sha256", "listed digests");
        tmp.file("P/X.pa1", "recovery data");
        if (c.linkto != nullptr) {
            fs::create_hard_link(tmp.path() / "P" / c.linkto, tmp.path() / "P" / c.bigname);
        }
        Scenario s = Scenario::withDriveC(tmp.path());
        s.drive('A', tmp.path() / "P");
        std::string rebuilt;
        if (c.fromdisks) {
            // Drive A holds the pieces' medium, and the big file is to go in its root.
            pastetest::diskpaste(s, 'A', c.bigname, "A:");
            rebuilt = std::string("A:\\") + c.bigname;
        } else {
            pastetest::dirpaste(s, "C:\\P", c.bigname, 'y');
            rebuilt = std::string("C:\\P\\") + c.bigname;
        }
        s.expect("Error: the big file " + rebuilt + c.clash +
                 "\n"
                 "Give the big file another name or another destination.\n"
                 "Press <<Enter>>\n");
        s.line("");
        pastetest::menuexit(s);
        EXPECT_EQ(s.output().find("exists already! Delete now?"), std::string::npos);
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(readbytes(tmp.path() / "P" / ("X" + pastetest::suffix(n))),
                      pastetest::piece(parts[n - 1], n == 3));
        }
        EXPECT_EQ(readbytes(tmp.path() / "P/X.sha256"), "listed digests");
    }
}

TEST(FaultSelfOverwrite, ADiskPasteIntoTheDriveRootUnderALaterPiecesNameIsRefusedByItsName) {
    // Disk 1 holds X.pr1 only: the big file A:\X.pr2 is no file yet, so no
    // identity can tell; only its name shows that disk 2 would hold it as
    // piece 2 and the paste would append that piece to itself.
    TempDir tmp;
    const auto parts = pastetest::stretches(2, 100);
    tmp.file("DISK1/X.pr1", pastetest::piece(parts[0], false));
    tmp.file("DISK2/X.pr2", pastetest::piece(parts[1], true));
    Scenario s = Scenario::withDriveC(tmp.path());
    s.drive('A', tmp.path() / "DISK1");
    pastetest::diskpaste(s, 'A', "X.pr2", "A:\\");
    s.expect(
        "Error: the big file A:\\X.pr2 would be one of its own pieces!\n"
        "Give the big file another name or another destination.\n"
        "Press <<Enter>>\n");
    s.line("");
    pastetest::menuexit(s);
    EXPECT_EQ(s.output().find("Insert disk"), std::string::npos);
    EXPECT_FALSE(fs::exists(tmp.path() / "DISK1/X.pr2"));
    EXPECT_EQ(readbytes(tmp.path() / "DISK2/X.pr2"), pastetest::piece(parts[1], true));
}

}  // namespace
