/*
 * Damages a small series on disk in many ways and checks that scanning, rebuilding the original
 * and repairing the pieces each come to the right result. One table of damages drives the three
 * main tests: each entry is applied to a freshly written series, which is then opened from disk
 * and handed to the code under test. The fixture keeps the undamaged bytes in memory, and results
 * are compared with those. What decides an outcome is the number of bad blocks in a stripe: up to
 * two can be made good by the two recovery pieces, a third cannot.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "pieces/recoveryrebuild.h"
#include "pieces/recoveryscan.h"
#include "pieces/recoveryseries.h"
#include "pieces/stripepass.h"
#include "platform/files/file.h"
#include "readbytes.h"
#include "recoveryseriesfixture.h"

namespace {

using namespace tandrel;
using pieces::SeriesVerdict;
using recoveryfixture::overwrite;
using recoveryfixture::SeriesOnDisk;

// Four data pieces of five, five, five and four blocks of 4 KiB and two
// recovery pieces: stripe s is bytes 4096 s .. 4096 (s + 1) - 1 of each data.
const std::vector<std::int64_t> Lengths = {20000, 20000, 20000, 15000};
constexpr int Recovery = 2;
constexpr std::int64_t Block = 4096;
// Bytes before the data in a data piece's file and in a recovery piece's file; offsets into the
// files must add the right one.
constexpr std::int64_t Header = 15, RecoveryHeader = 32;

/// Where block `stripe` of data piece `number` lies in its file.
std::int64_t data_block(int stripe) {
    // Stripe 1 starts at 15 + 4096 = byte 4111 of the file.
    return Header + stripe * Block;
}

// One way to damage the series, with what the scan must then report. `apply` works on the files on
// disk, so the fixture's copies in memory stay as written.
struct Damage {
    const char* what;
    std::function<void(SeriesOnDisk&)> apply;
    SeriesVerdict verdict;
    /// The pieces (data 1-4, recovery 5-6) the scan must find unsound.
    std::vector<int> unsound;
    // How many sound pieces are lacking in the worst stripe: three bad blocks against two recovery
    // pieces make 1.
    int more_needed = 0;
    // The number of the recovery piece whose manifest is used; it is 2 when the first one's is
    // damaged.
    int manifest_from = 1;
};

const Damage Damages[] = {
    {"nothing", [](SeriesOnDisk&) {}, SeriesVerdict::Sound, {}},
    {"one data piece removed",
     [](SeriesOnDisk& s) { fs::remove(s.data_path(2)); },
     SeriesVerdict::Repairable,
     {2}},
    {"M data pieces removed",
     [](SeriesOnDisk& s) {
         fs::remove(s.data_path(1));
         fs::remove(s.data_path(4));
     },
     SeriesVerdict::Repairable,
     {1, 4}},
    {"a piece truncated inside a block",
     [](SeriesOnDisk& s) { fs::resize_file(s.data_path(3), Header + 9000); },
     SeriesVerdict::Repairable,
     {3}},
    {"blocks zeroed in M pieces in one stripe",
     [](SeriesOnDisk& s) {
         overwrite(s.data_path(1), data_block(1), Block);
         // A single changed byte makes the whole block bad, as much as the zeroed block above
         // does.
         overwrite(s.data_path(4), data_block(1) + 100, 1, 'x');
     },
     SeriesVerdict::Repairable,
     {1, 4}},
    {"blocks zeroed in M + 1 pieces in one stripe",
     [](SeriesOnDisk& s) {
         overwrite(s.data_path(1), data_block(1), Block);
         overwrite(s.data_path(2), data_block(1), Block);
         // The third bad block of stripe 1, in a recovery piece this time: it counts like one in a
         // data piece and takes the stripe past repair.
         overwrite(s.recovery_path(1), RecoveryHeader + Block, Block);
     },
     SeriesVerdict::NotRepairable,
     {1, 2, 5},
     1},
    {"a block damaged in every piece, each in its own stripe",
     [](SeriesOnDisk& s) {
         // Data piece j is hit in stripe j - 1 and the second recovery piece in stripe 4. Five
         // pieces are damaged, more than M, but each stripe has one bad block and can be rebuilt.
         for (int j = 1; j <= 4; ++j) {
             overwrite(s.data_path(j), data_block(j - 1) + 7, 3, 'z');
         }
         overwrite(s.recovery_path(2), RecoveryHeader + 4 * Block, 1, 'z');
     },
     SeriesVerdict::Repairable,
     {1, 2, 3, 4, 6}},
    {"M pieces removed and a block damaged past the shorter one's end",
     [](SeriesOnDisk& s) {
         // Stripes 0 to 3 lose the blocks of pieces 4 and 6, and stripe 4 those of pieces 2 and 6,
         // so no stripe has more than two bad.
         fs::remove(s.data_path(4));
         fs::remove(s.recovery_path(2));
         // Stripe 4: data piece 4 holds only 15000 bytes, nothing of it.
         overwrite(s.data_path(2), data_block(4), 10);
     },
     SeriesVerdict::Repairable,
     {2, 4, 6}},
    {"a recovery piece missing",
     [](SeriesOnDisk& s) { fs::remove(s.recovery_path(2)); },
     SeriesVerdict::Repairable,
     {6}},
    {"a recovery piece's data damaged",
     [](SeriesOnDisk& s) { overwrite(s.recovery_path(1), RecoveryHeader + 3 * Block + 5, 2, 'q'); },
     SeriesVerdict::Repairable,
     {5}},
    {"the manifest damaged in one recovery piece, sound in the other",
     [](SeriesOnDisk& s) { overwrite(s.recovery_path(1), RecoveryHeader + 20000 + 40, 1, 'm'); },
     SeriesVerdict::Repairable,
     {5},
     0,
     2},
    {"a data piece's header damaged",
     [](SeriesOnDisk& s) { overwrite(s.data_path(2), 3, 1, 'n'); },
     SeriesVerdict::Repairable,
     {2}},
    {"a data piece lengthened",
     [](SeriesOnDisk& s) { writebytes(s.data_path(3), s.files[2] + "tail"); },
     SeriesVerdict::Repairable,
     {3}},
    {"a foreign file in a piece's place",
     [](SeriesOnDisk& s) { writebytes(s.data_path(1), std::string(20015, 'f')); },
     SeriesVerdict::Repairable,
     {1}},
};

/// The series of the shape above with the damage done to it.
void damaged_series(SeriesOnDisk& s, const Damage& d) {
    // The series must be complete on disk before the damage is done, as the changes overwrite, cut
    // or remove files that exist.
    recoveryfixture::write_series(s, Lengths, Recovery);
    d.apply(s);
}

/// Piece n of the six: data pieces 1 to 4, then recovery pieces 1 and 2.
fs::path piece_path(const SeriesOnDisk& s, int n) {
    return n <= 4 ? s.data_path(n) : s.recovery_path(n - 4);
}

// The report counts pieces from 0, the table from 1; index 4 becomes 5, the first recovery piece.
std::vector<int> unsound_numbers(const pieces::ScanReport& report) {
    std::vector<int> numbers;
    for (const int index : report.unsound()) {
        numbers.push_back(index + 1);
    }
    return numbers;
}

/// The original rebuilt into a new file, written as into a file or as into
/// a stream, within `memory`.
std::string rebuilt(SeriesOnDisk& s, pieces::OutputKind kind, std::int64_t memory,
                    pieces::RebuildResult& result) {
    // Opens the series anew, so the damage already done on disk is what the rebuild meets.
    pieces::RecoverySeries series = pieces::open_recovery_series(s.dir.path().string(), s.base);
    const fs::path out = s.dir / "rebuilt";
    platform::FileHandle f;
    EXPECT_EQ(platform::create_file(out.string(), platform::Replace::Yes, f), 0);
    result = pieces::rebuild_original(series, *f, "rebuilt", kind, nullptr, memory);
    // Closed before it is read back, and the close itself must succeed.
    EXPECT_EQ(platform::close_file(f), 0);
    return readbytes(out);
}

/// The digests of the series as it was written: each data piece's file and
/// the original.
pieces::RebuiltDigests written_digests(const SeriesOnDisk& s) {
    pieces::RebuiltDigests digests;
    digests.original = recoveryfixture::sha256_hex(s.original);
    // `files` holds the recovery pieces after the data pieces; going by `lengths` stops at the
    // data pieces. Each digest covers the whole file with its header.
    for (std::size_t j = 0; j < s.lengths.size(); ++j) {
        digests.pieces.push_back(recoveryfixture::sha256_hex(s.files[j]));
    }
    return digests;
}

void expect_digests(const pieces::RebuiltDigests& found, const pieces::RebuiltDigests& wanted) {
    EXPECT_EQ(found.original, wanted.original);
    EXPECT_EQ(found.pieces, wanted.pieces);
}

TEST(RecoveryDamage, ScanFindsEachDamageAndOnlyIt) {
    for (const Damage& d : Damages) {
        SCOPED_TRACE(d.what);
        SeriesOnDisk s;
        damaged_series(s, d);
        pieces::RecoverySeries series = pieces::open_recovery_series(s.dir.path().string(), s.base);
        // Without a manifest there is nothing to scan against, so the test stops here.
        ASSERT_EQ(series.manifest_state, pieces::ManifestState::Found);
        EXPECT_EQ(series.manifest_from, d.manifest_from);
        const pieces::ScanReport report = pieces::scan_recovery(series);
        EXPECT_EQ(report.verdict, d.verdict);
        EXPECT_EQ(unsound_numbers(report), d.unsound);
        EXPECT_EQ(report.more_needed, d.more_needed);
        if (d.verdict == SeriesVerdict::NotRepairable) {
            // Stripe 1 is lost in pieces 1 and 2: their data and the
            // original's cannot be hashed whole.
            EXPECT_EQ(report.digests.original, "");
            EXPECT_EQ(report.digests.pieces[0], "");
            // Piece 3 has no bad block, so its digest is known although the series as a whole is
            // lost.
            EXPECT_EQ(report.digests.pieces[2], recoveryfixture::sha256_hex(s.files[2]));
        } else {
            // The digests are those of the pieces as first written even where files are damaged or
            // gone: the scan hashes the rebuilt bytes, not the bad ones it found.
            expect_digests(report.digests, written_digests(s));
        }
    }
}

TEST(RecoveryDamage, ScanNamesTheDamagedStripes) {
    SeriesOnDisk s;
    recoveryfixture::write_series(s, Lengths, Recovery);
    overwrite(s.data_path(1), data_block(1) + 5, 1, 'x');
    overwrite(s.data_path(1), data_block(3), 1, 'x');
    // 9000 bytes of data hold blocks 0 and 1 whole (8192 bytes) and 808 bytes of block 2, so
    // stripes 2, 3 and 4 count as damaged.
    fs::resize_file(s.data_path(3), Header + 9000);
    fs::remove(s.data_path(4));
    pieces::RecoverySeries series = pieces::open_recovery_series(s.dir.path().string(), s.base);
    const pieces::ScanReport report = pieces::scan_recovery(series);
    using Stripes = std::vector<std::int64_t>;
    EXPECT_EQ(report.pieces[0].damaged, (Stripes{1, 3}));
    EXPECT_EQ(report.pieces[1].damaged, Stripes{});
    EXPECT_EQ(report.pieces[2].damaged, (Stripes{2, 3, 4}));
    EXPECT_EQ(report.pieces[3].damaged, (Stripes{0, 1, 2, 3}));  // 15000 bytes: no stripe 4
    EXPECT_EQ(report.pieces[3].state, pieces::FileState::Missing);
    // Stripe 3 has three bad blocks (pieces 1, 3 and 4), every other at most two.
    EXPECT_EQ(report.verdict, SeriesVerdict::NotRepairable);
    // Stripes are lost one by one: the damage elsewhere in the same pieces stays within what two
    // recovery pieces can make good.
    EXPECT_EQ(report.lost, Stripes{3});
    EXPECT_EQ(report.more_needed, 1);
}

TEST(RecoveryDamage, RebuildGivesTheOriginalOrNothingWrong) {
    // 32 MiB: blocks whole, several stripes a window; 2 KiB: each block
    // read in slices and checked twice.
    for (const std::int64_t memory : {std::int64_t{32} << 20, std::int64_t{2048}}) {
        // A file and a stream must get the same bytes and digests, so both kinds run through the
        // whole table at both memory sizes.
        for (const auto kind : {pieces::OutputKind::File, pieces::OutputKind::Stream}) {
            for (const Damage& d : Damages) {
                SCOPED_TRACE(std::string(d.what) + ", memory " + std::to_string(memory) +
                             (kind == pieces::OutputKind::File ? ", a file" : ", a stream"));
                SeriesOnDisk s;
                damaged_series(s, d);
                pieces::RebuildResult result;
                const std::string bytes = rebuilt(s, kind, memory, result);
                if (d.verdict == SeriesVerdict::NotRepairable) {
                    EXPECT_EQ(result.end, pieces::PassEnd::Lost);
                    // In the one damage past repair, stripe 1 is the stripe with three bad blocks.
                    // What was written to the output is not compared in this case.
                    EXPECT_EQ(result.lost, std::vector<std::int64_t>{1});
                    EXPECT_EQ(result.digests.original, "");
                    continue;
                }
                // The bytes are worth comparing only after a finished pass; a failure here ends
                // the test, with the damages still to come.
                ASSERT_EQ(result.end, pieces::PassEnd::Done);
                EXPECT_TRUE(bytes == s.original) << "the rebuilt file differs";
                expect_digests(result.digests, written_digests(s));
            }
        }
    }
}

/// Counts the bytes a pass gives.
struct CountingSink : pieces::PassSink {
    // Goes up by one a call, whatever the length of the stretch given; the test needs just to tell
    // none from some.
    int puts = 0;
    bool side_by_side() const override { return false; }
    platform::Fault put(int, std::int64_t, std::span<const std::uint8_t>,
                        pieces::Rebuilt) override {
        ++puts;
        return {};
    }
};

TEST(RecoveryDamage, APieceThatCannotBeReadEndsThePassBeforeAnyByteIsGiven) {
    SeriesOnDisk s;
    // Found without its namespace through the type of its first argument.
    write_series(s, {20000, 20000, 20000}, 1);
    pieces::RecoverySeries series = pieces::open_recovery_series(s.dir.path().string(), s.base);
    ASSERT_EQ(series.manifest_state, pieces::ManifestState::Found);
    // The second piece's file stays open, but every read of it fails (a
    // directory in its place), as on a medium that went away.
    const int dir = ::open(s.dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    // Puts the directory under the descriptor number the open piece already uses. The handle
    // notices nothing, but its next read fails. This has to come after the series is opened, which
    // needs the file readable.
    ASSERT_GE(::dup2(dir, series.pieces[1].file->fd), 0);
    ::close(dir);
    CountingSink sink;
    // Indices from 0: the three data pieces, without the recovery piece.
    const int wanted[] = {0, 1, 2};
    const pieces::PassReport report = pieces::run_pass(series, wanted, &sink);
    EXPECT_EQ(report.end, pieces::PassEnd::Failed);
    // The error reading a directory gives must come through the pass unchanged.
    EXPECT_EQ(report.fault.error, EISDIR);
    EXPECT_EQ(sink.puts, 0) << "no byte given once a read failed";
}

TEST(RecoveryDamage, RepairMakesEveryPieceSoundAndKeepsTheDamagedFiles) {
    // Whole blocks a window, and blocks in slices.
    for (const std::int64_t memory : {std::int64_t{32} << 20, std::int64_t{2048}})
        for (const Damage& d : Damages) {
            SCOPED_TRACE(std::string(d.what) + ", memory " + std::to_string(memory));
            SeriesOnDisk s;
            damaged_series(s, d);
            std::vector<std::string> before;
            for (int n = 1; n <= 6; ++n) {
                const fs::path p = piece_path(s, n);
                // The marker keeps a missing file apart from an empty one; the checks on `kept_as`
                // below rely on it.
                before.push_back(fs::exists(p) ? readbytes(p) : std::string("(missing)"));
            }
            pieces::RecoverySeries series =
                pieces::open_recovery_series(s.dir.path().string(), s.base);
            const pieces::RepairResult result = pieces::repair_series(series, nullptr, memory);
            if (d.verdict == SeriesVerdict::NotRepairable) {
                EXPECT_EQ(result.end, pieces::RepairEnd::NotRepairable);
                // A series past repair must be left untouched. Its damage removes no file, so all
                // six can be read back.
                for (int n = 1; n <= 6; ++n) {
                    const fs::path p = piece_path(s, n);
                    EXPECT_EQ(readbytes(p), before[static_cast<std::size_t>(n - 1)])
                        << "changed " << p;
                }
                continue;
            }
            ASSERT_EQ(result.end, pieces::RepairEnd::Repaired);
            // The scan in the result describes the series as it was before the repair, so it must
            // still name the damage.
            EXPECT_EQ(result.scan.verdict, d.verdict);
            EXPECT_EQ(unsound_numbers(result.scan), d.unsound);
            // Stops the test on a wrong count, since the loop below indexes both lists side by
            // side.
            ASSERT_EQ(result.repaired.size(), d.unsound.size());
            for (std::size_t i = 0; i < d.unsound.size(); ++i) {
                const int n = d.unsound[i];
                const pieces::RepairedPiece& r = result.repaired[i];
                // Repaired pieces come in the order of the unsound ones, lowest first.
                EXPECT_EQ(r.index, n - 1);
                const fs::path p = piece_path(s, n);
                if (before[static_cast<std::size_t>(n - 1)] == "(missing)") {
                    // A piece that was missing leaves no old file to keep, so no name is given.
                    EXPECT_EQ(r.kept_as, "");
                } else {
                    // The damaged file moves to its own name plus `.bad`, for instance
                    // `film.pr2.bad`, with its bytes as they were.
                    EXPECT_EQ(r.kept_as, p.filename().string() + ".bad");
                    EXPECT_EQ(readbytes(s.dir / r.kept_as),
                              before[static_cast<std::size_t>(n - 1)]);
                }
            }
            for (int n = 1; n <= 6; ++n) {
                // Headers, data and manifests must come back byte for byte, in the recovery pieces
                // too, and untouched pieces must not have changed.
                EXPECT_EQ(readbytes(piece_path(s, n)), s.files[static_cast<std::size_t>(n - 1)])
                    << "piece " << n;
            }
            // Opened a second time so that the final scan looks at the files now under the names,
            // not at those the first series opened.
            pieces::RecoverySeries again =
                pieces::open_recovery_series(s.dir.path().string(), s.base);
            EXPECT_EQ(pieces::scan_recovery(again).verdict, SeriesVerdict::Sound);
        }
}

TEST(RecoveryDamage, RepairKeepsAnEarlierDamagedFileUnderAFreeName) {
    SeriesOnDisk s;
    recoveryfixture::write_series(s, Lengths, Recovery);
    // Takes the name the repair would choose first, so that it has to find another.
    writebytes(s.dir / "film.pr2.bad", "kept from before");
    overwrite(s.data_path(2), data_block(0), 1, 'x');
    pieces::RecoverySeries series = pieces::open_recovery_series(s.dir.path().string(), s.base);
    const pieces::RepairResult result = pieces::repair_series(series);
    ASSERT_EQ(result.end, pieces::RepairEnd::Repaired);
    ASSERT_EQ(result.repaired.size(), 1u);
    // The next free name puts a number straight after `.bad`; the earlier file is neither replaced
    // nor renamed.
    EXPECT_EQ(result.repaired[0].kept_as, "film.pr2.bad2");
    EXPECT_EQ(readbytes(s.dir / "film.pr2.bad"), "kept from before");
    EXPECT_EQ(readbytes(s.data_path(2)), s.files[1]);
}

TEST(RecoveryDamage, NoSoundManifestAndNoRecoveryPiecesAreTold) {
    SeriesOnDisk s;
    recoveryfixture::write_series(s, Lengths, Recovery);
    // The recovery data is as long as the longest data piece, 20000 bytes, so this byte lies 40
    // into what follows it, where the manifest is.
    overwrite(s.recovery_path(1), RecoveryHeader + 20000 + 40, 1, 'm');
    overwrite(s.recovery_path(2), RecoveryHeader + 20000 + 40, 1, 'm');
    pieces::RecoverySeries series = pieces::open_recovery_series(s.dir.path().string(), s.base);
    EXPECT_EQ(series.manifest_state, pieces::ManifestState::NoneSound);
    // Both recovery pieces are tried before the manifest is given up, and each leaves a record of
    // what was wrong with it.
    ASSERT_EQ(series.looked.size(), 2u);
    EXPECT_EQ(series.looked[0].trailer, pieces::FormatFault::Damaged);
    // With the files gone the answer changes: no recovery pieces at all is told apart from pieces
    // whose manifests are damaged.
    fs::remove(s.recovery_path(1));
    fs::remove(s.recovery_path(2));
    EXPECT_EQ(pieces::open_recovery_series(s.dir.path().string(), s.base).manifest_state,
              pieces::ManifestState::NoRecoveryPieces);
}

}  // namespace
