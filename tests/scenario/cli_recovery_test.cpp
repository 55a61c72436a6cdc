// The command line's recovery pieces: cut with --parity, a table of damage,
// each row verified, pasted and repaired, the results compared byte for byte.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <functional>
#include <thread>

#include "cli_support.h"
#include "pattern.h"
#include "pieces/serieslock.h"
#include "readbytes.h"
#include "slow_writes.h"
#include "startchild.h"

using namespace clitest;

namespace {

// Drives tandrel through cut, damage, verify, paste and repair, and compares the files with what
// the cut first wrote. A fresh Cut is filled by cut, which records the bytes of the pieces; spoil,
// zero_block or plain file calls then do the damage, and files_now shows what a command left. The
// table works by stripes, a stripe being the blocks at the same index in all pieces: with M
// recovery pieces, up to M bad blocks in a stripe can be rebuilt. The tests after it look at
// messages, locking, overwriting and an interrupted repair.
constexpr std::int64_t Block = 4096;
// Where the data begins in a data piece and in a recovery piece. The sizes that list prints bear
// this out: film.pr5 with 18000 data bytes is 18015 bytes long.
constexpr std::int64_t DataAt = 15, RecoveryAt = 32;

/// A cut of `size` patterned bytes with recovery pieces, in a directory.
struct Cut {
    TempDir dir;
    std::string original;
    std::vector<std::string> files;  ///< every piece, data then recovery, as cut
    // Both stay 0 until cut has run, and piece() gives wrong names before that.
    int data_pieces = 0, recovery = 0;

    // The number takes up the room of the r from ten on: film.pr9, then film.p10.
    fs::path data(int n) const {
        return dir / ("film" + std::string(n < 10 ? ".pr" : ".p") + std::to_string(n));
    }
    fs::path parity(int r) const { return dir / ("film.pa" + std::to_string(r)); }
    // Numbers all pieces in one row, data first: with 5 data pieces, 5 is film.pr5 and 6 is
    // film.pa1. The damage table and spoil use these numbers.
    fs::path piece(int n) const { return n <= data_pieces ? data(n) : parity(n - data_pieces); }
};

/// Cuts film.mkv with `args` (the size or count and --parity M).
void cut(Cut& c, std::int64_t size, const std::vector<std::string>& args, int recovery) {
    // Needs a fresh Cut, since data_pieces is counted up from its present value and the bytes are
    // appended to files. `recovery` must equal the M in `args`; it decides which recovery pieces
    // are looked for below.
    c.original = seededbytes(size, 11);
    writebytes(c.dir / "film.mkv", c.original);
    std::vector<std::string> all = {"cut", "film.mkv", "--checksum"};
    all.insert(all.end(), args.begin(), args.end());
    const ProgramRun r = runtandrel(all, c.dir.path());
    ASSERT_EQ(r.exitcode, 0) << r.err;
    c.recovery = recovery;
    // Counts the data pieces by their names, up to the first one missing. This must come before
    // the next loop, where piece() needs data_pieces to tell data from recovery.
    while (fs::exists(c.data(c.data_pieces + 1))) {
        ++c.data_pieces;
    }
    for (int n = 1; n <= c.data_pieces + recovery; ++n) {
        ASSERT_TRUE(fs::exists(c.piece(n))) << c.piece(n);
        c.files.push_back(readbytes(c.piece(n)));
    }
    fs::remove(c.dir / "film.mkv");
}

/// `count` bytes over block `stripe` of piece n from `from` within it.
void spoil(const Cut& c, int n, std::int64_t stripe, std::int64_t from = 0,
           std::int64_t count = 1) {
    // Stripes count from 0. Piece 1, stripe 2, from 100 gives 15 + 8192 + 100 = 8307. `from` may
    // go beyond a block, which is how the rows reach the manifest: piece 7, stripe 0, from 20040
    // gives 32 + 20040 = 20072, behind the 20000 data bytes.
    const std::int64_t at = (n <= c.data_pieces ? DataAt : RecoveryAt) + stripe * Block + from;
    const std::string old = readat(c.piece(n), at, count);
    std::string bytes = old;
    for (char& b : bytes) {
        // Inverting all bits changes each byte whatever its value, so no damage is lost by writing
        // what was there already.
        b = static_cast<char>(~b);
    }
    overwritebytes(c.piece(n), at, bytes);
}

// For verify, Repairable means exit code 4 and NotRepairable 1; for paste and repair, 0 and 1.
enum class Outcome { Repairable, NotRepairable };

struct Damage {
    const char* what;
    std::int64_t size;
    // The test reads M back from the last element, so --parity and its number must stay at the
    // end.
    std::vector<std::string> cut;  ///< ends in --parity M
    std::function<void(Cut&)> apply;
    Outcome outcome;
};

// 5 data pieces of 20000 bytes (5 blocks of 4 KiB), the last of 18000, and
// 2 recovery pieces of 20000.
const std::vector<std::string> Five = {"--size", "20000", "--parity", "2"};

void zero_block(const Cut& c, int n, std::int64_t stripe) {
    // Writes a whole block, so it fits stripes 0 to 3 of a piece of 20000 bytes. Stripe 4 holds
    // only 20000 - 16384 = 3616 bytes, and a full block there would reach past the end of the
    // file.
    overwritebytes(c.data(n), DataAt + stripe * Block, std::string(Block, '\0'));
}

// The rows sit on both sides of the limit. With M = 2, two bad blocks in a stripe are repairable
// and three are not, whether they lie in data or in recovery pieces. Five has to be defined above,
// because the rows copy it during initialization.
const Damage Damages[] = {
    {"one whole piece removed", 98000, Five, [](Cut& c) { fs::remove(c.data(3)); },
     Outcome::Repairable},
    {"M whole pieces removed", 98000, Five,
     [](Cut& c) {
         fs::remove(c.data(1));
         fs::remove(c.data(4));
     },
     Outcome::Repairable},
    {"a piece truncated", 98000, Five, [](Cut& c) { fs::resize_file(c.data(2), 7000); },
     Outcome::Repairable},
    {"blocks zeroed in M pieces in one stripe", 98000, Five,
     [](Cut& c) {
         zero_block(c, 2, 3);
         zero_block(c, 4, 3);
     },
     Outcome::Repairable},
    {"blocks zeroed in M + 1 pieces in one stripe", 98000, Five,
     [](Cut& c) {
         // Three bad blocks in stripe 3 against two recovery pieces, one more than can be rebuilt.
         for (const int n : {1, 2, 4}) {
             zero_block(c, n, 3);
         }
     },
     Outcome::NotRepairable},
    {"a piece removed and blocks damaged in M other pieces in one stripe", 98000, Five,
     [](Cut& c) {
         // Piece 6 is film.pa1, so stripe 2 lacks a block from film.pr5, film.pr1 and a recovery
         // piece: three bad of seven, one too many.
         fs::remove(c.data(5));
         spoil(c, 1, 2, 100);
         spoil(c, 6, 2, 7);
     },
     Outcome::NotRepairable},
    {"a piece lost, another cut short, a block damaged where the short one is whole",
     98000,
     {"--size", "20000", "--parity", "2"},
     [](Cut& c) {
         // Three pieces are hit but no stripe has more than two bad blocks: pieces 2 and 3 in
         // stripe 0, piece 2 alone in stripes 1 to 3, pieces 2 and 5 in stripe 4. Giving up whole
         // pieces instead of blocks would make this series look lost.
         fs::resize_file(c.data(5), DataAt + 4 * Block);  // its stripe 4 lost: now 16384 bytes
         fs::remove(c.data(2));
         spoil(c, 3, 0, 9);  // stripe 0: pieces 2 and 3 bad, two of two
     },
     Outcome::Repairable},
    {"a recovery piece missing", 98000, Five, [](Cut& c) { fs::remove(c.parity(1)); },
     Outcome::Repairable},
    {"a recovery piece damaged", 98000, Five, [](Cut& c) { spoil(c, 6, 2, 10, 5); },
     Outcome::Repairable},
    {"the manifest damaged in one recovery piece, sound in the other", 98000, Five,
     [](Cut& c) { spoil(c, 7, 0, 20000 + 40); },  // past its 20000 data bytes
     Outcome::Repairable},
    {"pieces of unequal size: the shorter one and another lost", 98000, Five,
     [](Cut& c) {
         // The data pieces that remain are all 20000 bytes long, so nothing in their sizes tells
         // that film.pr5 had 18000.
         fs::remove(c.data(5));
         fs::remove(c.data(2));
     },
     Outcome::Repairable},
    {"a series of one data piece",
     2,
     {"--pieces", "2", "--parity", "1"},
     [](Cut& c) { fs::remove(c.data(1)); },
     Outcome::Repairable},
    {"99 data pieces with 9 recovery pieces, 9 of them lost",
     990000,
     {"--pieces", "99", "--parity", "9"},
     [](Cut& c) {
         // Nine lost pieces are just what nine recovery pieces can replace, and the list takes in
         // names of both forms, film.pr1 and film.p12.
         for (const int n : {1, 12, 23, 34, 45, 56, 67, 78, 99}) {
             fs::remove(c.data(n));
         }
     },
     Outcome::Repairable},
};

// In the order of Cut::files, with "(missing)" in place of an absent piece, so the two can be
// compared directly.
std::vector<std::string> files_now(const Cut& c) {
    std::vector<std::string> now;
    for (int n = 1; n <= c.data_pieces + c.recovery; ++n) {
        now.push_back(fs::exists(c.piece(n)) ? readbytes(c.piece(n)) : "(missing)");
    }
    return now;
}

TEST(CliRecovery, EachDamageIsVerifiedPastedAndRepairedOrRefusedWithoutAWrongFile) {
    for (const Damage& d : Damages) {
        SCOPED_TRACE(d.what);
        Cut c;
        cut(c, d.size, d.cut, std::stoi(d.cut.back()));
        d.apply(c);
        const std::vector<std::string> damaged = files_now(c);
        // False where only recovery pieces were hit. Verify must still report damage then, but
        // paste needs to rebuild nothing and must not say that it did.
        const bool data_damaged =
            !std::equal(c.files.begin(), c.files.begin() + c.data_pieces, damaged.begin());
        const bool repairable = d.outcome == Outcome::Repairable;

        // The name film.pr1 is given even in rows that have removed that piece, so it has to serve
        // for finding the series without being there.
        const ProgramRun verify = runtandrel({"verify", "film.pr1"}, c.dir.path());
        EXPECT_EQ(verify.exitcode, repairable ? 4 : 1) << verify.out << verify.err;
        EXPECT_NE(verify.out.find(repairable ? ": damaged but repairable: " : ": not repairable: "),
                  std::string::npos)
            << verify.out;

        const ProgramRun paste = runtandrel({"paste", "film", "-o", "back.mkv"}, c.dir.path());
        if (repairable) {
            EXPECT_EQ(paste.exitcode, 0) << paste.err;
            EXPECT_EQ(paste.err.find("tandrel: rebuilt ") != std::string::npos, data_damaged)
                << paste.err;
            EXPECT_TRUE(readbytes(c.dir / "back.mkv") == c.original) << "the pasted file differs";
            // cmp reads back.mkv, which has just been compared with the original, so that file
            // must still exist here. The exit code is that of cmp, the last command of the pipe.
            const ProgramRun stream =
                runshell("tandrel_bin=" + std::string(TANDREL_BIN) +
                             "; $tandrel_bin paste film -o - | cmp - back.mkv",
                         c.dir.path());
            EXPECT_EQ(stream.exitcode, 0) << stream.out << stream.err;
            fs::remove(c.dir / "back.mkv");
        } else {
            EXPECT_EQ(paste.exitcode, 1);
            EXPECT_NE(paste.err.find("cannot be rebuilt"), std::string::npos) << paste.err;
            EXPECT_FALSE(fs::exists(c.dir / "back.mkv"));
        }

        const ProgramRun repair = runtandrel({"repair", "film"}, c.dir.path());
        if (!repairable) {
            EXPECT_EQ(repair.exitcode, 1);
            // A partial repair would be a change too: what can be rebuilt in other stripes must
            // not be written.
            EXPECT_EQ(files_now(c), damaged) << "repair changed a piece";
            continue;
        }
        EXPECT_EQ(repair.exitcode, 0) << repair.out << repair.err;
        // The recovery pieces are compared as well, so a rebuilt one has to come out byte for byte
        // as cut wrote it.
        EXPECT_EQ(files_now(c), c.files) << "a piece differs from the cut's";
        const ProgramRun again = runtandrel({"verify", "film"}, c.dir.path());
        EXPECT_EQ(again.exitcode, 0) << again.out;
        // A second opinion from a program that knows nothing of tandrel. It runs in the series'
        // directory, where the names in film.sha256 are found.
        EXPECT_EQ(runshell("sha256sum --quiet -c film.sha256", c.dir.path()).exitcode, 0);
    }
}

TEST(CliRecovery, VerifyNamesEachPieceAndWhatIsWrongWithIt) {
    Cut c;
    cut(c, 98000, Five, 2);
    fs::remove(c.data(3));
    // spoil counts blocks from 0 and verify from 1: 3, 4 and 1 come out sorted and joined as "2,
    // 4-5".
    spoil(c, 2, 3);
    spoil(c, 2, 4);
    spoil(c, 2, 1);
    // 9000 bytes hold two whole blocks, 8192 bytes, and a part of the third, hence "blocks 3-5".
    fs::resize_file(c.data(5), DataAt + 9000);
    spoil(c, 6, 0, 20000 + 40);         // recovery piece 1's manifest
    overwritebytes(c.data(4), 3, "X");  // its header
    const ProgramRun r = runtandrel({"verify", "film"}, c.dir.path());
    EXPECT_EQ(r.exitcode, 1);
    EXPECT_EQ(r.err, "");
    // The last line adds up the blocks. Blocks 4 and 5 are bad in film.pr2, film.pr3 and film.pr5,
    // three against two recovery pieces, so two stripes fail and one more piece would do. Blocks 2
    // and 3 are bad in two pieces each. The damaged header of film.pr4 and the manifest of
    // film.pa1 count for no block.
    EXPECT_EQ(r.out,
              "film.pr1: sound\n"
              "film.pr2: damaged: blocks 2, 4-5 of 5 (4096 bytes each) bad\n"
              "film.pr3: missing\n"
              "film.pr4: damaged: its header is not the series'\n"
              "film.pr5: damaged: its size is wrong; blocks 3-5 of 5 (4096 bytes each) bad\n"
              "film.pa1: damaged: its manifest is damaged\n"
              "film.pa2: sound\n"
              "film: not repairable: 2 stripes have more bad blocks than the 2 recovery pieces; "
              "1 more recovery piece would have been needed\n");
}

TEST(CliRecovery, ACutOverAnEarlierSeriesLeavesNoRecoveryPieceOfIt) {
    Cut c;
    cut(c, 98000, {"--size", "20000", "--parity", "3"}, 3);
    // The new series has 20000 + 20000 + 10000 bytes in three pieces. The Cut still describes the
    // first one, so from here on the test names its files directly and leaves files and files_now
    // alone.
    writebytes(c.dir / "film.mkv", seededbytes(50000, 4));
    const ProgramRun refused =
        runtandrel({"cut", "film.mkv", "--size", "20000", "--parity", "1", "-f"}, c.dir.path());
    EXPECT_EQ(refused.exitcode, 0) << refused.err;
    EXPECT_FALSE(fs::exists(c.parity(2)));
    EXPECT_FALSE(fs::exists(c.parity(3)));
    const ProgramRun sound = runtandrel({"verify", "film"}, c.dir.path());
    EXPECT_NE(sound.out.find("film: sound: 3 data pieces and 1 recovery piece, 50000 bytes"),
              std::string::npos)
        << sound.out;
    fs::remove(c.data(2));
    const ProgramRun paste = runtandrel({"paste", "film", "-o", "back"}, c.dir.path());
    EXPECT_EQ(paste.exitcode, 0) << paste.err;
    EXPECT_TRUE(readbytes(c.dir / "back") == seededbytes(50000, 4));

    // Without -f nothing is written beside a recovery piece left from another cut.
    const fs::path other = c.dir.dir("other");
    // A cut without --parity is enough to meet this: the stale film.pa1 would pass for a recovery
    // piece of the new series.
    writebytes(other / "film.pa1", "left from another cut");
    const ProgramRun kept = runtandrel({"cut", "../film.mkv", "--size", "20000"}, other);
    EXPECT_EQ(kept.exitcode, 1);
    EXPECT_EQ(kept.err,
              "tandrel: film.pa1: exists already and would not match the new pieces "
              "(-f removes it)\n");
    // The refusal comes before the first new piece is written, not halfway.
    EXPECT_EQ(names(other), std::vector<std::string>{"film.pa1"});
    const ProgramRun plain = runtandrel({"cut", "../film.mkv", "--size", "20000", "-f"}, other);
    EXPECT_EQ(plain.exitcode, 0) << plain.err;
    EXPECT_FALSE(fs::exists(other / "film.pa1"));
}

TEST(CliRecovery, PasteNeverWritesOverAPieceOrTheChecksumFile) {
    Cut c;
    cut(c, 98000, Five, 2);
    const std::string sums = readbytes(c.dir / "film.sha256");
    // One name of each kind: the checksum file, a recovery piece and a data piece. Even -f does
    // not let paste write there.
    for (const char* output : {"film.sha256", "film.pa1", "film.pr2"}) {
        SCOPED_TRACE(output);
        const ProgramRun r = runtandrel({"paste", "film", "-o", output, "-f"}, c.dir.path());
        EXPECT_EQ(r.exitcode, 1);
        EXPECT_NE(r.err.find(std::string("tandrel: ") + output + ": is "), std::string::npos)
            << r.err;
    }
    EXPECT_EQ(files_now(c), c.files);
    EXPECT_EQ(readbytes(c.dir / "film.sha256"), sums);
}

TEST(CliRecovery, RepairWaitsForNoOneAndTouchesNothingWhileTheSeriesIsBusy) {
    Cut c;
    cut(c, 98000, Five, 2);
    fs::remove(c.data(2));
    {
        // The test itself holds the lock until the end of this block. Repair has to fail at once:
        // if it waited, the test would hang, as the lock is released only after the command has
        // returned.
        tandrel::pieces::SeriesLock lock;
        tandrel::platform::Fault fault;
        ASSERT_EQ(tandrel::pieces::lock_series(c.dir.path().string(), "film", lock, fault),
                  tandrel::pieces::LockState::Held);
        expectfailure(runtandrel({"repair", "film"}, c.dir.path()),
                      "film: the series is busy: another tandrel is cutting, pasting or "
                      "repairing it");
        EXPECT_FALSE(fs::exists(c.data(2)));
    }
    // The lock is gone with its block, and the same command now succeeds.
    const ProgramRun r = runtandrel({"repair", "film"}, c.dir.path());
    EXPECT_EQ(r.exitcode, 0) << r.err;
    EXPECT_EQ(files_now(c), c.files);
}

TEST(CliRecovery, RepairMovesNoDirectoryAside) {
    Cut c;
    cut(c, 98000, Five, 2);
    fs::remove(c.data(2));
    // A directory with something in it sits where the rebuilt piece should go. It must keep its
    // name and its content, and no new file may be left beside it.
    fs::create_directory(c.data(2));
    writebytes(c.data(2) / "inside", "kept");
    expectfailure(runtandrel({"repair", "film"}, c.dir.path()),
                  "film.pr2: not a regular file: repair does not move it aside; take it away and "
                  "repair again");
    EXPECT_EQ(readbytes(c.data(2) / "inside"), "kept");
    EXPECT_EQ(names(c.dir.path()),
              (std::vector<std::string>{"film.pa1", "film.pa2", "film.pr1", "film.pr2", "film.pr3",
                                        "film.pr4", "film.pr5", "film.sha256"}));
}

TEST(CliRecovery, RepairSaysWhatItLacks) {
    Cut c;
    cut(c, 98000, Five, 2);
    // Offset 20072 lies behind the header and the data of film.pa1, so only its manifest suffers.
    overwritebytes(c.parity(1), 32 + 20000 + 40, "m");
    // Longer than the 32 bytes that precede the data of a recovery piece, so there is a header to
    // read and it is refused for its content.
    writebytes(c.parity(2), "not a recovery piece, only some words to fill 48 bytes");
    fs::remove(c.data(1));
    expectfailure(runtandrel({"repair", "film"}, c.dir.path()),
                  "film.pa1: its header is sound, its manifest damaged (its checksum does not "
                  "match)\n"
                  "tandrel: film.pa2: its header is not a recovery piece, its manifest not there "
                  "(the file ends in no footer)\n"
                  "tandrel: film: no recovery piece carries a sound manifest");
    // Having no recovery pieces at all gets another message than having some without a sound
    // manifest.
    fs::remove(c.parity(1));
    fs::remove(c.parity(2));
    expectfailure(runtandrel({"repair", "film"}, c.dir.path()),
                  "film: no recovery pieces (cut --parity writes them) to repair it from");
}

TEST(CliRecovery, ListShowsTheRecoveryPiecesAsSuch) {
    Cut c;
    cut(c, 98000, Five, 2);
    ProgramRun r = runtandrel({"list", "film"}, c.dir.path());
    EXPECT_EQ(r.exitcode, 0) << r.err;
    // The two sizes are the file's and its data's: 15 + 18000 = 18015 for film.pr5. A recovery
    // piece has 32 + 20000 bytes and 520 more behind them, 20552 in all.
    EXPECT_NE(r.out.find(" 5  film.pr5         18015         18000  last\n"
                         "r1  film.pa1         20552         20000  recovery piece 1 of 2\n"
                         "r2  film.pa2         20552         20000  recovery piece 2 of 2\n"
                         "recovery: any 2 of the 7 pieces may be lost or damaged and be rebuilt\n"
                         "complete: 5 pieces, 98000 data bytes\n"),
              std::string::npos)
        << r.out;
    // With film.pa1 gone and the header of film.pa2 damaged, the list still shows the file and its
    // size, but a dash for its data and no "of 2".
    fs::remove(c.parity(1));
    overwritebytes(c.parity(2), 0, "x");  // its header
    r = runtandrel({"list", "film"}, c.dir.path());
    EXPECT_NE(r.out.find("r2  film.pa2         20552             -  recovery piece 2, not of this "
                         "series or damaged (tandrel verify)\n"),
              std::string::npos)
        << r.out;
}

TEST(CliRecovery, ASignalThatEndsARepairLeavesNoNewPieceBehind) {
    Cut c;
    cut(c, 4 << 20, {"--pieces", "2", "--parity", "1"}, 1);
    fs::remove(c.data(2));
    ChildStart start(TANDREL_BIN, c.dir.path(), {}, {"repair", "film"});
    start.errorsapart = true;
    // The slowed writes keep the repair going long enough for the signal to reach it in the
    // middle.
    start.environment = slowtest::slow_writes(100);
    const ChildProcess child = startonpipes(start);
    // Must stop the test here: kill with a pid of -1 would signal every process the user may
    // signal.
    ASSERT_GT(child.pid, 0);
    // The new piece is made under a name of its own, then the signal comes.
    bool begun = false;
    // Looks every 10 ms, at most 2000 times, so it gives up after some 20 seconds.
    for (int wait = 0; wait < 2000 && !begun; ++wait) {
        for (const std::string& name : names(c.dir.path())) {
            begun = begun || name.rfind(".film.pr2.", 0) == 0;
        }
        if (!begun) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Not an ASSERT: the child has to be ended and waited for below even if the file never showed
    // up.
    EXPECT_TRUE(begun);
    ::kill(child.pid, SIGTERM);
    const ProgramRun r = finishrun(child);
    // 128 + 15 = 143, the shell's way to state a death by SIGTERM; an ordinary failure would give
    // another code.
    EXPECT_EQ(r.exitcode, 128 + SIGTERM) << r.err;
    // Neither film.pr2 nor its temporary name is there, and the pieces the repair read from still
    // are.
    EXPECT_EQ(names(c.dir.path()),
              (std::vector<std::string>{"film.pa1", "film.pr1", "film.sha256"}));
}

}  // namespace
