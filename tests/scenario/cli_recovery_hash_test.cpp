// The command line's recovery path held to the hashes of its series: the
// SHA-256 of every data piece and of the original, as the recovery pieces'
// manifest and the checksum file state them, checked by paste, verify and
// repair as the data passes, each saying which of them disagrees; and -v
// naming every piece of a paste.
#include <gtest/gtest.h>

#include <functional>

#include "../unit/recoveryseriesfixture.h"
#include "cli_support.h"
#include "pattern.h"
#include "pieces/manifest.h"
#include "readbytes.h"

using namespace clitest;

namespace {

// Cuts a small series into a fresh directory, tampers with its pieces or with what is recorded
// about them, runs tandrel on it and compares the exit code, the text it prints and the bytes left
// on disk. The helpers edit files that cut has made, so cut has to come first. The refusals are
// then held against a now() taken after the tampering, so that a difference there is the command's
// doing and not the test's. Block and DataAt place a byte within a data piece: block 2 begins at
// file offset 15 + 4096 = 4111.
constexpr std::int64_t Block = 4096, DataAt = 15;

/// film.mkv of 98000 bytes cut into 5 data pieces of 20000 bytes (the last
/// of 18000), 2 recovery pieces and film.sha256; the original is removed.
struct Series {
    TempDir dir;
    std::string original = seededbytes(98000, 5);
    std::vector<std::string> files;  ///< the pieces' bytes as cut, data then recovery

    fs::path data(int n) const { return dir / ("film.pr" + std::to_string(n)); }
    fs::path parity(int r) const { return dir / ("film.pa" + std::to_string(r)); }
    // The bytes of the seven pieces in a fixed order, film.pr1 to film.pr5, then film.pa1 and
    // film.pa2. A piece that is gone still takes its place in the list, as "(missing)", so that
    // two snapshots can be compared index by index.
    std::vector<std::string> now() const {
        std::vector<std::string> bytes;
        for (int n = 1; n <= 7; ++n) {
            const fs::path p = n <= 5 ? data(n) : parity(n - 5);
            bytes.push_back(fs::exists(p) ? readbytes(p) : "(missing)");
        }
        return bytes;
    }
};

// A failed ASSERT leaves only this function: the calling test goes on and fails again on the files
// that are not there. The original goes away so that paste has nothing but the pieces to work
// from.
void cut(Series& s) {
    writebytes(s.dir / "film.mkv", s.original);
    const ProgramRun r =
        runtandrel({"cut", "film.mkv", "--size", "20000", "--parity", "2"}, s.dir.path());
    ASSERT_EQ(r.exitcode, 0) << r.err;
    fs::remove(s.dir / "film.mkv");
    s.files = s.now();
}

/// Replaces the line of film.sha256 that begins with `start` by `line`.
void edit_sums(const Series& s, const std::string& start, const std::string& line) {
    std::string text = readbytes(s.dir / "film.sha256");
    const std::size_t at = text.find(start);
    ASSERT_NE(at, std::string::npos) << text;
    // Replaces up to the newline and not beyond it, so the following line stays a line of its own:
    // "# size: 98000" becomes "# size: 98001".
    text.replace(at, text.find('\n', at) - at, line);
    writebytes(s.dir / "film.sha256", text);
}

// As many hex digits as a SHA-256 has, 256 / 4 = 64, so a line edited with it still has the form
// of a checksum line and is refused for its value.
const std::string Zeros(64, '0');

/// Gives piece `name`'s line in film.sha256 another hash.
void edit_line(const Series& s, const std::string& name) {
    const std::string sums = readbytes(s.dir / "film.sha256");
    // The two spaces before and the newline after make the whole name match, not a part of a
    // longer one.
    const std::size_t at = sums.find("  " + name + "\n");
    ASSERT_NE(at, std::string::npos) << sums;
    // `at` is the first of the two spaces, so the hash is the 64 characters just before it. They
    // are exchanged for as many zeros and the rest of the file stays byte for byte.
    writebytes(s.dir / "film.sha256", sums.substr(0, at - 64) + Zeros + sums.substr(at));
}

/// Data damage in film.pr3 that its block checksums cannot see.
void damage_piece_3(const Series& s) {
    // The range is block 2 of the piece, 4096 bytes from file offset 4111, and the last argument
    // is a place 100 bytes into that block, 4211.
    recoveryfixture::damage_unseen(s.data(3), DataAt + Block, Block, DataAt + Block + 100);
}

// The tests expect tandrel to dispute one hash in the manifest, not to call the manifest damaged,
// so what is written back has to remain a sound manifest.
void change_manifests(const Series& s, const std::function<void(tandrel::pieces::Manifest&)>& f) {
    recoveryfixture::rewrite_manifests(s.dir.path(), "film", f);
}

// One change to a freshly cut series and the answer it must get. The rows of Tampers fill the
// members by position, so a new member belongs at the end or in every row.
struct Tamper {
    const char* what;
    std::function<void(const Series&)> apply;
    /// What paste and verify say of it on standard error.
    std::string says;
    /// Lines verify prints on standard output, among its pieces' lines.
    std::vector<std::string> verify_lines;
};

// The start of verify's summary when the blocks are sound but a record disagrees; a row adds the
// ending. It has to stand above Tampers, which copies it while the file's globals are initialized
// in their order of definition.
const std::string SoundBut =
    "film: sound: 5 data pieces and 2 recovery pieces, 98000 bytes, every block matches its "
    "checksum, but ";

// Where the data, the manifest and film.sha256 can be compared, the one that differs from the
// other two gets the blame. An edited line in film.sha256 is thus the checksum file's fault, a
// flipped bit in the manifest the manifest's, and a piece that matches neither is itself damaged.
const Tamper Tampers[] = {
    {"the checksum file's sha256 of the original edited",
     [](const Series& s) { edit_sums(s, "# sha256: ", "# sha256: " + Zeros); },
     "tandrel: film.sha256: its sha256 of the original does not match the data of the pieces, "
     "which matches the manifest of the recovery pieces\n",
     {SoundBut + "film.sha256 disagrees\n"}},
    {"the checksum file's line of a piece edited",
     [](const Series& s) { edit_line(s, "film.pr3"); },
     "tandrel: film.sha256: its line for film.pr3 does not match that piece, which matches the "
     "manifest of the recovery pieces\n",
     {"film.pr3: sound\n", SoundBut + "film.sha256 disagrees\n"}},
    {"the checksum file's size of the original edited",
     [](const Series& s) { edit_sums(s, "# size: ", "# size: 98001"); },
     "tandrel: film.sha256: the original had 98001 bytes, the pieces hold 98000\n",
     {SoundBut + "film.sha256 disagrees\n"}},
    {"the checksum file lists a piece more",
     [](const Series& s) {
         // The five data pieces have a line each, so one more makes the six of the message.
         writebytes(s.dir / "film.sha256",
                    readbytes(s.dir / "film.sha256") + Zeros + "  film.pr6\n");
     },
     "tandrel: film.sha256: lists 6 pieces, the series has 5\n",
     {SoundBut + "film.sha256 disagrees\n"}},
    {"the checksum file not one",
     [](const Series& s) { writebytes(s.dir / "film.sha256", "not a line of checksums\n"); },
     "tandrel: film.sha256: line 1: not a checksum line\n",
     {SoundBut + "film.sha256 cannot be used\n"}},
    {"the manifest's sha256 of the original wrong",
     [](const Series& s) {
         // Flipping a bit changes the hash whatever it was, which writing a fixed byte would not
         // ensure.
         change_manifests(s, [](tandrel::pieces::Manifest& m) { m.original_sha256[0] ^= 1; });
     },
     "tandrel: film.pa1: its manifest's sha256 of the original does not match the data of the "
     "pieces, which matches film.sha256\n",
     {SoundBut + "the manifest disagrees\n"}},
    {"the manifest's sha256 of a piece wrong",
     [](const Series& s) {
         // The manifest counts its pieces from 0, so pieces[1] is film.pr2.
         change_manifests(s, [](tandrel::pieces::Manifest& m) { m.pieces[1].sha256[5] ^= 1; });
     },
     "tandrel: film.pa1: its manifest's sha256 of film.pr2 does not match that piece, which "
     "matches film.sha256\n",
     {"film.pr2: sound\n", SoundBut + "the manifest disagrees\n"}},
    {"a piece damaged where no block checksum sees it",
     damage_piece_3,
     "tandrel: film.pr3: does not match its sha256 in the manifest of film.pa1 nor in "
     "film.sha256, though every block matches its checksum\n",
     {"film.pr3: damaged: its data does not match its sha256, though every block matches its "
      "checksum\n",
      "film: not sound: 1 piece does not match its sha256, though every block matches its "
      "checksum\n"}},
    {"a piece damaged where no block checksum sees it, and no checksum file",
     [](const Series& s) {
         // Without film.sha256 the manifest is the only witness left; the message then names it
         // alone, and the piece is still refused.
         damage_piece_3(s);
         fs::remove(s.dir / "film.sha256");
     },
     "tandrel: film.pr3: does not match its sha256 in the manifest of film.pa1, though every "
     "block matches its checksum\n",
     {"film: not sound: 1 piece does not match its sha256, though every block matches its "
      "checksum\n"}},
};

TEST(CliRecoveryHash, PasteAndVerifyFailNamingWhatDisagreesWithTheData) {
    for (const Tamper& t : Tampers) {
        SCOPED_TRACE(t.what);
        Series s;
        cut(s);
        t.apply(s);
        // Taken after the change, since this tampered state is what paste and verify must leave
        // alone.
        const std::vector<std::string> tampered = s.now();

        const ProgramRun paste = runtandrel({"paste", "film", "-o", "back.mkv"}, s.dir.path());
        EXPECT_EQ(paste.exitcode, 1);
        EXPECT_EQ(paste.err, t.says);
        EXPECT_FALSE(fs::exists(s.dir / "back.mkv")) << "a file left as if it were the original";

        const ProgramRun stream = runtandrel({"paste", "film", "-o", "-"}, s.dir.path());
        EXPECT_EQ(stream.exitcode, 1);
        // With the data going to standard output only the beginning of the messages is compared;
        // more may follow it.
        EXPECT_EQ(stream.err.substr(0, t.says.size()), t.says);

        const ProgramRun verify = runtandrel({"verify", "film"}, s.dir.path());
        EXPECT_EQ(verify.exitcode, 1) << verify.out;
        EXPECT_EQ(verify.err, t.says);
        for (const std::string& line : t.verify_lines) {
            EXPECT_NE(verify.out.find(line), std::string::npos) << line << "\nin:\n" << verify.out;
        }
        // This covers the seven pieces; film.sha256 is not among them.
        EXPECT_EQ(s.now(), tampered) << "a piece changed";
    }
}

// The lines for pieces that are read come with -v only, the line for a rebuilt piece in either
// case, and both outputs give the same text.
TEST(CliRecoveryHash, VerboseNamesEveryPieceOfAPasteAsItIsReadOrRebuilt) {
    Series s;
    cut(s);
    // Paste rebuilds into its output and does not put the piece back, so film.pr3 is still missing
    // in the second round and in the quiet run, and each reports it rebuilt again.
    fs::remove(s.data(3));
    for (const char* output : {"back.mkv", "-"}) {
        SCOPED_TRACE(output);
        const ProgramRun r = runtandrel({"paste", "film", "-o", output, "-v"}, s.dir.path());
        EXPECT_EQ(r.exitcode, 0) << r.err;
        EXPECT_EQ(r.err,
                  "tandrel: read film.pr1, 20000 data bytes\n"
                  "tandrel: read film.pr2, 20000 data bytes\n"
                  "tandrel: rebuilt film.pr3 from the recovery pieces\n"
                  "tandrel: read film.pr4, 20000 data bytes\n"
                  "tandrel: read film.pr5, 18000 data bytes, the last\n");
    }
    EXPECT_TRUE(readbytes(s.dir / "back.mkv") == s.original);
    const ProgramRun quiet = runtandrel({"paste", "film", "-o", "-"}, s.dir.path());
    EXPECT_EQ(quiet.exitcode, 0);
    EXPECT_EQ(quiet.err, "tandrel: rebuilt film.pr3 from the recovery pieces\n");
    EXPECT_TRUE(quiet.out == s.original);
}

// The block checksums all match here, so a repair that went by them alone would find nothing to do
// and report success.
TEST(CliRecoveryHash, RepairCallsNoPieceSoundThatDoesNotMatchItsSha256) {
    Series s;
    cut(s);
    damage_piece_3(s);
    const std::vector<std::string> damaged = s.now();
    const ProgramRun r = runtandrel({"repair", "film"}, s.dir.path());
    // The expected text leaves out the "tandrel: " before its first line, while the later line
    // carries it.
    expectfailure(r,
                  "film.pr3: does not match its sha256 in the manifest of film.pa1, though every "
                  "block matches its checksum\n"
                  "tandrel: film: not repaired; every piece is as it was");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(s.now(), damaged);
}

// The data rebuilt for film.pr2 is right but the manifest's hash for it is wrong. Repair cannot
// tell which of them to believe, so it must give up without leaving the new piece under any name.
TEST(CliRecoveryHash, RepairChecksARebuiltPieceBeforeItTakesItsName) {
    Series s;
    cut(s);
    fs::remove(s.data(2));
    change_manifests(s, [](tandrel::pieces::Manifest& m) { m.pieces[1].sha256[5] ^= 1; });
    // The names are compared as well as the bytes, because now() looks at the seven known names
    // and would not see a temporary file.
    const std::vector<std::string> before = names(s.dir.path());
    const std::vector<std::string> damaged = s.now();
    expectfailure(runtandrel({"repair", "film"}, s.dir.path()),
                  "film.pr2: rebuilt, but it does not match its sha256 in the manifest of "
                  "film.pa1\n"
                  "tandrel: film: not repaired; every piece is as it was");
    EXPECT_EQ(names(s.dir.path()), before) << "a file left behind";
    EXPECT_EQ(s.now(), damaged);
}

}  // namespace
