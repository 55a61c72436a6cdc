/*
 * Writes a complete recovery series to disk through the engine's own encoder, then offers ways to
 * harm it. The data pieces are written and reopened first, the recovery files are coded from them,
 * and the manifest goes in last because it needs the encoder's checksums. Later changes work on
 * the finished files: plain overwriting, manifests replaced under a valid seal, or damage balanced
 * so that a block's CRC32C does not move.
 */
#include "recoveryseriesfixture.h"

#include <gtest/gtest.h>

#include <array>

#include "pattern.h"
#include "pieces/crc32c.h"
#include "pieces/digesthex.h"
#include "pieces/piecesuffix.h"
#include "pieces/piecewrite.h"
#include "pieces/recoveryencode.h"
#include "pieces/recoverypiece.h"
#include "pieces/recoveryseries.h"
#include "pieces/sha256.h"
#include "readbytes.h"

namespace recoveryfixture {

using namespace tandrel;

std::filesystem::path SeriesOnDisk::data_path(int number) const {
    return dir / (base + pieces::piecesuffix(number));
}

std::filesystem::path SeriesOnDisk::recovery_path(int number) const {
    return dir / (base + pieces::recovery_suffix(number));
}

std::string sha256_hex(const std::string& bytes) {
    pieces::Sha256 sha;
    sha.update(bytes.data(), bytes.size());
    return sha.hex();
}

// A failing ASSERT returns from this function only; the calling test runs on with a series half
// written.
void write_series(SeriesOnDisk& s, const std::vector<std::int64_t>& lengths, int recovery,
                  std::int64_t memory, unsigned seed) {
    s.lengths = lengths;
    s.recovery = recovery;
    std::int64_t total = 0;
    for (const std::int64_t length : lengths) {
        total += length;
    }
    s.original = seededbytes(total, seed);
    // Cleared first, since the entries of the pieces are appended below.
    s.manifest = {};
    s.manifest.original_name = "film.mkv";
    s.manifest.original_size = total;
    s.manifest.recovery_pieces = recovery;
    ASSERT_TRUE(pieces::digest_from_hex(sha256_hex(s.original), s.manifest.original_sha256));
    // `data` refers to the open files through these handles, so they have to live until the
    // encoding is done.
    std::vector<platform::FileHandle> handles;
    std::vector<pieces::DataStretch> data;
    std::int64_t at = 0;
    const int k = static_cast<int>(lengths.size());
    for (int j = 1; j <= k; ++j) {
        const std::string header = pieces::header_bytes(
            pieces::piece_header(j == k ? pieces::Last::Yes : pieces::Last::No));
        const std::string bytes =
            header +
            s.original.substr(static_cast<std::size_t>(at),
                              static_cast<std::size_t>(lengths[static_cast<std::size_t>(j - 1)]));
        writebytes(s.data_path(j), bytes);
        pieces::DataPieceEntry entry;
        entry.length = lengths[static_cast<std::size_t>(j - 1)];
        std::copy(header.begin(), header.end(), entry.header.begin());
        // The piece's hash covers header and data, whereas the hash of the original above covers
        // the data alone.
        ASSERT_TRUE(pieces::digest_from_hex(sha256_hex(bytes), entry.sha256));
        s.manifest.pieces.push_back(entry);
        handles.emplace_back();
        ASSERT_EQ(platform::open_read(s.data_path(j).string(), handles.back()), 0);
        // The stretch begins behind the header, so the recovery data is coded from the series'
        // bytes only.
        data.push_back({handles.back().get(), s.data_path(j).filename().string(),
                        static_cast<std::int64_t>(pieces::DataPieceHeaderBytes), entry.length});
        at += entry.length;
    }
    std::vector<platform::FileHandle> outputs(static_cast<std::size_t>(recovery));
    std::vector<pieces::RecoveryFile> files;
    for (int r = 1; r <= recovery; ++r) {
        auto& f = outputs[static_cast<std::size_t>(r - 1)];
        ASSERT_EQ(platform::create_file(s.recovery_path(r).string(), platform::Replace::Yes, f), 0);
        files.push_back({f.get(), s.recovery_path(r).filename().string()});
    }
    pieces::EncodeOptions options;
    options.memory = memory;
    const pieces::EncodeResult result = pieces::encode_recovery(data, files, options);
    ASSERT_EQ(result.end, pieces::EncodeEnd::Encoded);
    // The checksums exist only after encoding. They must be in the manifest before it is checked
    // and before finish_recovery receives it for the recovery files.
    pieces::take_checksums(result, s.manifest);
    ASSERT_EQ(pieces::check_manifest(s.manifest), pieces::FormatFault::None);
    ASSERT_FALSE(pieces::finish_recovery(files, s.manifest));
    // Closed before the files are read back below, so an error that shows only on closing is
    // caught.
    for (auto& f : outputs) {
        ASSERT_EQ(platform::close_file(f), 0);
    }
    // Data piece j ends up at index j - 1 and recovery piece r at k + r - 1.
    s.files.clear();
    for (int j = 1; j <= k; ++j) {
        s.files.push_back(readbytes(s.data_path(j)));
    }
    for (int r = 1; r <= recovery; ++r) {
        s.files.push_back(readbytes(s.recovery_path(r)));
    }
}

void overwrite(const std::filesystem::path& file, std::int64_t at, std::int64_t count, char byte) {
    overwritebytes(file, at, std::string(static_cast<std::size_t>(count), byte));
}

void rewrite_manifests(const std::filesystem::path& dir, const std::string& base,
                       const std::function<void(pieces::Manifest&)>& change) {
    for (int r = 1; r <= 9; ++r) {
        const std::filesystem::path path = dir / (base + pieces::recovery_suffix(r));
        // A test may have removed or moved some recovery pieces, so gaps are passed over.
        if (!std::filesystem::exists(path)) {
            continue;
        }
        const std::string bytes = readbytes(path);
        pieces::RecoveryPiece piece;
        ASSERT_EQ(pieces::parse_recovery_piece(
                      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                      piece),
                  pieces::FormatFault::None)
            << path;
        // Called once for each piece found, on the manifest parsed from that very piece.
        change(piece.manifest);
        const std::vector<std::uint8_t> trailer = pieces::recovery_trailer_bytes(piece.manifest);
        // Header and data are kept byte for byte, so a change to the manifest's recovery_pieces
        // does not reach the header. The whole file is written again because the new trailer may
        // differ in length.
        writebytes(path, bytes.substr(0, pieces::RecoveryHeaderBytes + piece.data.size()) +
                             std::string(trailer.begin(), trailer.end()));
    }
}

namespace {

std::uint32_t crc_of(const std::string& bytes) {
    return pieces::crc32c(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

/// The 32 bits x for which the sum of columns[i] over the bits i set in x
/// is `target`, over GF(2).
std::uint32_t solve(const std::array<std::uint32_t, 32>& columns, std::uint32_t target) {
    // Row r: bit i is bit r of column i; bit 32 is bit r of the target.
    std::array<std::uint64_t, 32> rows{};
    for (std::size_t r = 0; r < 32; ++r) {
        for (std::size_t i = 0; i < 32; ++i) {
            rows[r] |= std::uint64_t{(columns[i] >> r) & 1u} << i;
        }
        rows[r] |= std::uint64_t{(target >> r) & 1u} << 32;
    }
    // Gauss-Jordan elimination: after step i, column i has its only 1 in row i. The pivot is
    // sought from row i downwards, which leaves the rows already settled in place.
    for (std::size_t i = 0; i < 32; ++i) {
        std::size_t pivot = i;
        while (pivot < 32 && ((rows[pivot] >> i) & 1u) == 0) {
            ++pivot;
        }
        EXPECT_LT(pivot, 32u) << "four bytes of a CRC32C are always enough";
        // EXPECT does not stop the function, so this return keeps the swap below from reaching
        // past the last row.
        if (pivot == 32) {
            return 0;
        }
        std::swap(rows[i], rows[pivot]);
        for (std::size_t r = 0; r < 32; ++r) {
            // Rows above the pivot are cleared as well as those below, so no back substitution is
            // needed.
            if (r != i && ((rows[r] >> i) & 1u) != 0) {
                rows[r] ^= rows[i];
            }
        }
    }
    std::uint32_t x = 0;
    // Each row now names a single unknown, so bit i of x is simply the target bit of row i.
    for (std::size_t i = 0; i < 32; ++i) {
        x |= static_cast<std::uint32_t>((rows[i] >> 32) & 1u) << i;
    }
    return x;
}

}  // namespace

void damage_unseen(const std::filesystem::path& file, std::int64_t block_at,
                   std::int64_t block_length, std::int64_t at) {
    // Room for the damaged byte and the four that make up for it: in a block covering 100 to 199,
    // `at` may be 195 at most.
    ASSERT_LE(at + 5, block_at + block_length);
    std::string block = readat(file, block_at, block_length);
    ASSERT_EQ(static_cast<std::int64_t>(block.size()), block_length);
    const std::uint32_t before = crc_of(block);
    const auto spot = static_cast<std::size_t>(at - block_at);
    // XOR with a nonzero value changes the byte whatever it held.
    block[spot] = static_cast<char>(block[spot] ^ 0x5a);
    // The checksum is linear in the bytes: flipping bit i of the 4 bytes
    // after the damage moves it by columns[i], whatever the rest holds.
    std::array<std::uint32_t, 32> columns{};
    const std::uint32_t damaged = crc_of(block);
    for (int i = 0; i < 32; ++i) {
        std::string flipped = block;
        // Bit 10, for example, is bit 2 of the second byte after the damage.
        flipped[spot + 1 + static_cast<std::size_t>(i / 8)] ^= static_cast<char>(1 << (i % 8));
        // XOR with the CRC of the damaged block cancels all that the other bytes contribute and
        // leaves the effect of this one bit.
        columns[static_cast<std::size_t>(i)] = crc_of(flipped) ^ damaged;
    }
    // The flips together must move the CRC by exactly the difference the damage made, which brings
    // it back to `before`.
    const std::uint32_t x = solve(columns, damaged ^ before);
    for (int i = 0; i < 4; ++i) {
        // The lowest byte of x goes first, matching the bit numbering used to build the columns.
        block[spot + 1 + static_cast<std::size_t>(i)] ^= static_cast<char>((x >> (8 * i)) & 0xff);
    }
    // Both conditions are checked before anything is written: the same CRC, and bytes that differ
    // from those still in the file.
    ASSERT_EQ(crc_of(block), before);
    ASSERT_NE(block, readat(file, block_at, block_length));
    overwritebytes(file, block_at, block);
}

}  // namespace recoveryfixture
