// On a file system that ignores letter case (exFAT), every spelling of a
// name finds the same file, and through FUSE each spelling may even get an
// inode of its own: a paste resolves names as the file system does before
// it compares files, so the big file is never one of its pieces or their
// checksum file under another spelling, and the pieces' lists are found
// whatever spelling the big file's name was typed in. Needs root (a loop
// device and a FUSE mount of the test's own, in a mount namespace of its
// own so that no other program sees it come and go); skipped otherwise.
#include <sys/vfs.h>

#include <memory>

#include "../unit/recoveryseriesfixture.h"
#include "exfatmount.h"
#include "paste_support.h"
#include "privatemounts.h"

using namespace pastetest;

namespace {

/// A stick whose directory "pieces" holds the pieces x.pr1 ... x.pr3 and
/// their checksum file x.sha256, all stored in lower case, and a scenario
/// with the stick as drive A: and C: the test's directory.
struct PiecesOnStick {
    /// The file system type of a FUSE mount in statfs's f_type.
    static constexpr unsigned long FuseMagic = 0x65735546;
    TempDir tmp;
    std::unique_ptr<ExfatMount> stick;
    std::string why_not = "mounts of its own need root and mount namespaces";
    std::vector<std::string> parts = stretches(3, 400);

    fs::path pieces() const { return stick->path() / "pieces"; }
    /// False when there is no stick; otherwise writes the pieces.
    bool ready() {
        if (!private_mounts()) {
            return false;
        }
        stick = std::make_unique<ExfatMount>(tmp);
        if (!stick->mounted()) {
            why_not = stick->why_not();
            return false;
        }
        struct statfs figures {};
        EXPECT_EQ(::statfs(stick->path().c_str(), &figures), 0);
        EXPECT_EQ(static_cast<unsigned long>(figures.f_type), FuseMagic) << "not mounted";
        fs::create_directory(pieces());
        std::string sums;
        for (int n = 1; n <= 3; ++n) {
            const std::string bytes = piece(parts[n - 1], n == 3);
            writebytes(pieces() / ("x" + suffix(n)), bytes);
            sums += recoveryfixture::sha256_hex(bytes) + "  x" + suffix(n) + "\n";
        }
        writebytes(pieces() / "x.sha256", sums);
        return true;
    }
    Scenario start() const {
        Scenario s = Scenario::withDriveC(tmp.path());
        s.drive('A', stick->path());
        return s;
    }
};

}  // namespace

TEST(FaultCaseFold, BigFileUnderAnotherSpellingOfAPieceOrItsChecksumFileIsRefused) {
    struct Case {
        const char* bigname;
        const char* clash;  ///< the refusal's words after the big file's path
    };
    const Case cases[] = {
        {"X.PR2", " would be one of its own pieces!"},
        {"x.PR1", " would be one of its own pieces!"},
        {"X.SHA256", " would be the checksum file of its pieces!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bigname);
        PiecesOnStick run;
        if (!run.ready()) {
            GTEST_SKIP() << run.why_not;
        }
        Scenario s = run.start();
        // The source directory typed in capitals, the destination as stored.
        dirpaste(s, "A:\\PIECES", c.bigname, 'n');
        typedir(s, "A:\\pieces");
        s.expect(std::string("Error: the big file A:\\pieces\\") + c.bigname + c.clash + "\n" +
                 "Give the big file another name or another destination.\n"
                 "Press <<Enter>>\n");
        s.line("");
        menuexit(s);
        EXPECT_EQ(s.output().find("exists already! Delete now?"), std::string::npos);
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(readbytes(run.pieces() / ("x" + suffix(n))), piece(run.parts[n - 1], n == 3));
        }
    }
}

TEST(FaultCaseFold, PiecesAndTheirChecksumFileAreFoundUnderTheirStoredNames) {
    struct Case {
        const char* what;
        bool damaged;
    };
    const Case cases[] = {{"sound", false}, {"piece 2 damaged", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PiecesOnStick run;
        if (!run.ready()) {
            GTEST_SKIP() << run.why_not;
        }
        if (c.damaged) {
            std::string bytes = readbytes(run.pieces() / "x.pr2");
            bytes[100] ^= 1;
            writebytes(run.pieces() / "x.pr2", bytes);
        }
        run.tmp.dir("OUT");
        Scenario s = run.start();
        dirpaste(s, "A:\\PIECES", "X.BIN", 'n');
        typedir(s, "C:\\OUT");
        if (c.damaged) {
            s.expect(
                "Fatal error: A:\\PIECES\\X.pr2 is damaged!\n"
                "Its checksum is not the one in A:\\PIECES\\x.sha256...\n");
            s.expect("Press <<Enter>>");
            s.line("");
            abnormalend(s, "C:\\OUT\\X.BIN");
            continue;
        }
        s.expect("Pasting successfully completed!");
        s.line("");
        menuexit(s);
        EXPECT_EQ(readbytes(run.tmp / "OUT/X.BIN"), joined(run.parts));
    }
}
