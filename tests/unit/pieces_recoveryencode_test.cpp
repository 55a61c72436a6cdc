/*
 * Checks that recovery pieces come out byte for byte the same whichever way they are made. The
 * fixture's write_series puts a series on disk, and its files and manifest are the yardstick for
 * the rest. One test holds them against parity worked out whole in memory, another codes stretches
 * of the joined source, and the last feeds the pieces bit by bit to an accumulator. In the latter
 * two the coding ends first and yields checksums to compare; only then does finish_recovery get
 * the manifest, and the finished files are read back.
 */
#include <gtest/gtest.h>

#include <random>

#include "pattern.h"
#include "pieces/blockchecksums.h"
#include "pieces/erasurecode.h"
#include "pieces/recoveryaccumulate.h"
#include "pieces/recoveryencode.h"
#include "pieces/recoverypiece.h"
#include "readbytes.h"
#include "recoveryseriesfixture.h"

namespace {

using namespace tandrel;
using recoveryfixture::SeriesOnDisk;
using Bytes = std::vector<std::uint8_t>;

Bytes as_bytes(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

/// The data of data piece j of the series, as it is coded.
Bytes piece_data(const SeriesOnDisk& s, std::size_t j) {
    // A file of exactly the header's size gives empty data; a shorter one makes substr throw.
    return as_bytes(std::string_view(s.files[j]).substr(pieces::DataPieceHeaderBytes));
}

/// The recovery data of the series worked out whole in memory.
std::vector<Bytes> parity_in_memory(const SeriesOnDisk& s) {
    const std::size_t k = s.lengths.size();
    auto code = pieces::ErasureCode::make(static_cast<int>(k), s.recovery);
    std::vector<Bytes> data;
    std::vector<std::span<const std::uint8_t>> spans;
    for (std::size_t j = 0; j < k; ++j) {
        data.push_back(piece_data(s, j));
    }
    // The views are taken in a second loop, once data has stopped growing, so none of them has to
    // survive a reallocation.
    for (const Bytes& d : data) {
        spans.emplace_back(d);
    }
    const auto length = static_cast<std::size_t>(s.manifest.longest());
    // Each output is as long as the longest data piece, while the spans keep their own lengths.
    // Pieces of 10000, 10000 and 5000 bytes with two recovery pieces need two buffers of 10000
    // bytes.
    std::vector<Bytes> parity(static_cast<std::size_t>(s.recovery), Bytes(length));
    std::vector<std::uint8_t*> outputs;
    for (Bytes& p : parity) {
        outputs.push_back(p.data());
    }
    EXPECT_EQ(code->encode(spans, outputs, length), pieces::CodeResult::Done);
    return parity;
}

struct Shape {
    const char* what;
    std::vector<std::int64_t> lengths;
    int recovery;
    // Passed on to write_series. The values run from 2048 bytes, half a block of 4096, to 32 MiB,
    // which is more than the whole data of any shape here.
    std::int64_t memory;
};

// The lengths are chosen for their block edges. 70000 bytes make 17 blocks of 4096 and one of 368,
// while the 1-byte piece beside them has data in the first block alone. 4100 bytes make a full
// block and one of 4 bytes.
const Shape Shapes[] = {
    {"three pieces, the last shorter", {10000, 10000, 5000}, 2, 32 << 20},
    {"one data piece", {9000}, 1, 32 << 20},
    {"unequal pieces over several windows", {1, 70000, 12345}, 3, 16 << 10},
    {"blocks coded in slices", {20000, 20000}, 1, 2048},
    {"99 pieces with 9 recovery pieces", std::vector<std::int64_t>(99, 4100), 9, 1 << 20},
};

TEST(RecoveryEncode, WritesPiecesThatTheReaderTakesAndTheCodeGives) {
    for (const Shape& shape : Shapes) {
        SCOPED_TRACE(shape.what);
        SeriesOnDisk s;
        recoveryfixture::write_series(s, shape.lengths, shape.recovery, shape.memory);
        const std::vector<Bytes> parity = parity_in_memory(s);
        const std::size_t k = s.lengths.size();
        const std::int64_t block = s.manifest.block_size;
        const std::int64_t stripes = s.manifest.stripes();
        for (std::size_t j = 0; j < k; ++j) {
            // The row has one entry for each stripe of the series, not of this piece, so a short
            // piece's row ends in zeros and the manifest must hold those zeros too.
            const auto row = pieces::block_checksums(piece_data(s, j), block, stripes);
            for (std::int64_t i = 0; i < stripes; ++i) {
                ASSERT_EQ(s.manifest.checksum(static_cast<int>(j), i),
                          row[static_cast<std::size_t>(i)])
                    << "data piece " << j + 1 << " block " << i;
            }
        }
        for (int r = 1; r <= s.recovery; ++r) {
            // The k data pieces come first in files and the recovery pieces follow, so piece r,
            // counted from 1, is at k + r - 1: with three data pieces, recovery piece 1 is
            // files[3]. The manifest's checksum rows are in the same order.
            const Bytes file = as_bytes(s.files[k + static_cast<std::size_t>(r - 1)]);
            pieces::RecoveryPiece piece;
            ASSERT_EQ(pieces::parse_recovery_piece(file, piece), pieces::FormatFault::None) << r;
            EXPECT_EQ(piece.header, (pieces::RecoveryHeader{r, s.recovery}));
            EXPECT_EQ(piece.manifest, s.manifest);
            ASSERT_TRUE(std::ranges::equal(piece.data, parity[static_cast<std::size_t>(r - 1)]))
                << "recovery piece " << r;
            const auto row = pieces::block_checksums(piece.data, block, stripes);
            for (std::int64_t i = 0; i < stripes; ++i) {
                ASSERT_EQ(s.manifest.checksum(static_cast<int>(k) + r - 1, i),
                          row[static_cast<std::size_t>(i)]);
            }
        }
    }
}

/// Recovery files of a series in a directory, open for writing.
struct Outputs {
    // Owns the open files. The entries of files only borrow these handles, so an Outputs must
    // outlive whatever writes through them.
    std::vector<platform::FileHandle> handles;
    std::vector<pieces::RecoveryFile> files;
    Outputs(const TempDir& dir, int count, const std::string& prefix) {
        // Sized before the loop so that create_file can fill each slot in place.
        handles.resize(static_cast<std::size_t>(count));
        for (int r = 0; r < count; ++r) {
            const std::string path = (dir / (prefix + std::to_string(r + 1))).string();
            EXPECT_EQ(platform::create_file(path, platform::Replace::Yes,
                                            handles[static_cast<std::size_t>(r)]),
                      0);
            files.push_back({handles[static_cast<std::size_t>(r)].get(), path});
        }
    }
};

TEST(RecoveryEncode, CodesTheSourcesStretchesAsThePiecesAndSeesOneThatShrank) {
    SeriesOnDisk s;
    recoveryfixture::write_series(s, {30000, 30000, 29000}, 2);
    writebytes(s.dir / "source", s.original);
    platform::FileHandle source;
    ASSERT_EQ(platform::open_read((s.dir / "source").string(), source), 0);
    std::vector<pieces::DataStretch> stretches;
    std::int64_t at = 0;
    // The stretches lie end to end in the one source file: they start at 0, 30000 and 60000, and
    // the last ends at 89000.
    for (const std::int64_t length : s.lengths) {
        stretches.push_back({source.get(), "source", at, length});
        at += length;
    }
    {
        // The worker is declared after out and so is destroyed before it, while the handles it was
        // given still exist. Both are gone before the files are read back below.
        Outputs out(s.dir, 2, "from-source.");
        pieces::RecoveryWorker worker(stretches, out.files);
        const pieces::EncodeResult& result = worker.wait();
        ASSERT_EQ(result.end, pieces::EncodeEnd::Encoded);
        EXPECT_EQ(result.checksums, s.manifest.checksums);
        ASSERT_FALSE(pieces::finish_recovery(out.files, s.manifest));
    }
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(readbytes(s.dir / ("from-source." + std::to_string(r))),
                  s.files[3 + static_cast<std::size_t>(r - 1)]);
    }
    stretches.back().length += 1;  // one byte more than the source holds
    Outputs out(s.dir, 2, "shrank.");
    // The last stretch now runs from 60000 to 89001. Coding must stop with SourceEnded and give
    // the name set in the stretch, not pass off the absent byte as data.
    const pieces::EncodeResult result = pieces::encode_recovery(stretches, out.files);
    EXPECT_EQ(result.end, pieces::EncodeEnd::SourceEnded);
    EXPECT_EQ(result.ended, "source");
}

TEST(RecoveryAccumulator, BuildsInPlaceWhatTheOnePassWrites) {
    const struct {
        const char* what;
        // The accumulator is told how many data pieces there are, not how long they are. With the
        // longest last, the recovery data must still grow from 12000 to 70001 bytes after two
        // pieces have been added.
        std::vector<std::int64_t> lengths;
        int recovery;
    } cases[] = {
        {"pieces of unequal size, the longest last", {5000, 12000, 70001}, 2},
        {"one data piece", {4096 * 3}, 1},
        // 16 MiB and more: the checksums are merged into blocks of 8 KiB.
        {"a piece past 4096 blocks of 4 KiB", {(16 << 20) + 5000, 3 << 20}, 2},
    };
    // The fixed seed gives the same cuts on each run, so a failure can be repeated.
    std::mt19937 random(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SeriesOnDisk s;
        recoveryfixture::write_series(s, c.lengths, c.recovery);
        Outputs out(s.dir, c.recovery, "accumulated.");
        platform::Fault fault;
        auto accumulator = pieces::RecoveryAccumulator::make(static_cast<int>(c.lengths.size()),
                                                             out.files, fault, 1 << 20);
        // Must end the test on failure, because the accumulator is dereferenced from here on.
        ASSERT_TRUE(accumulator.has_value());
        std::size_t at = 0;
        for (std::size_t j = 0; j < c.lengths.size(); ++j) {
            const std::string_view piece =
                std::string_view(s.original).substr(at, static_cast<std::size_t>(c.lengths[j]));
            at += piece.size();
            for (std::size_t done = 0; done < piece.size();) {
                // Between 1 and 300000 bytes, capped at what is left, so the loop always moves on.
                // The cuts fall without regard to block edges, and a block may reach add in
                // several parts.
                const std::size_t n =
                    std::min<std::size_t>(piece.size() - done, 1 + random() % 300000);
                ASSERT_FALSE(accumulator->add(
                    static_cast<int>(j),
                    std::span(reinterpret_cast<const std::uint8_t*>(piece.data()) + done, n)));
                done += n;
            }
        }
        const pieces::EncodeResult result = accumulator->finish();
        ASSERT_EQ(result.end, pieces::EncodeEnd::Encoded);
        // In the last case the longest piece is 4098 blocks of 4 KiB, so the size must have
        // doubled to 8192, which makes 2049 blocks.
        EXPECT_EQ(result.block_size, s.manifest.block_size);
        EXPECT_EQ(result.checksums, s.manifest.checksums);
        ASSERT_FALSE(pieces::finish_recovery(out.files, s.manifest));
        for (int r = 1; r <= c.recovery; ++r) {
            EXPECT_EQ(readbytes(s.dir / ("accumulated." + std::to_string(r))),
                      s.files[c.lengths.size() + static_cast<std::size_t>(r - 1)])
                << "recovery piece " << r;
        }
    }
}

}  // namespace
