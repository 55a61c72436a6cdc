/*
 * Turns a manifest into its byte form and back, and decides whether one is sound. manifest_bytes
 * and parse_manifest walk the same field order, so a change to one needs the same change in the
 * other and in size_of. The parser tests the outer marks and the counts, compares the exact size,
 * then fills a local manifest and hands it to check_manifest. The stripe count is no member:
 * stripes() derives it from the longest piece and the block size, and the checksum table is laid
 * out by it.
 */
#include "pieces/manifest.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include "pieces/bytefields.h"
#include "pieces/crc32c.h"
#include "pieces/pieceheader.h"

namespace tandrel::pieces {
namespace {

constexpr std::string_view Magic = "MANIFEST";
constexpr std::uint64_t Version = 1;
constexpr std::uint64_t FieldPolynomial = 0x011D;
constexpr std::uint64_t CauchyMatrix = 1;

// An empty name passes, as it stands for an original whose name is not known.
bool names_a_file(std::string_view name) {
    return name.size() <= MaxNameBytes && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos && name != "." && name != "..";
}

// The length byte and magic of a data piece's header.
bool data_piece_magic(std::span<const std::uint8_t> header) {
    return header[0] == PieceMagic.size() &&
           std::memcmp(header.data() + 1, PieceMagic.data(), PieceMagic.size()) == 0;
}

// A value above the signed maximum becomes -1, which no valid length, block size or sum of lengths
// can equal, so check_manifest turns it down: 2^63 gives -1, 2^63 - 1 is kept.
std::int64_t signed_of(std::uint64_t value) {
    return value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
               ? -1
               : static_cast<std::int64_t>(value);
}

// The manifest's own fields, after the magic and the version.
struct Counts {
    std::uint64_t data_pieces, recovery_pieces, stripes, name_bytes;
};

// The bytes a manifest of these counts takes.
std::size_t size_of(const Counts& c) {
    // Two data pieces, one recovery piece, three stripes and a 5-byte name take 72 + 2 * 56 + 4 *
    // 3 * 3 + 5 + 4 = 229 bytes.
    return ManifestFixedBytes + ManifestEntryBytes * c.data_pieces +
           4 * (c.data_pieces + c.recovery_pieces) * c.stripes + c.name_bytes +
           ManifestChecksumBytes;
}

}  // namespace

std::int64_t Manifest::longest() const {
    std::int64_t bytes = 0;
    for (const auto& entry : pieces) {
        bytes = std::max(bytes, entry.length);
    }
    return bytes;
}

std::int64_t Manifest::stripes() const {
    return block_size > 0 ? stripe_count(longest(), block_size) : 0;
}

// Neither index is checked here. With 3 stripes, block 2 of piece 1 is entry 1 * 3 + 2 = 5.
std::uint32_t Manifest::checksum(int piece, std::int64_t stripe) const {
    return checksums[static_cast<std::size_t>(piece * stripes() + stripe)];
}

FormatFault check_manifest(const Manifest& manifest) {
    const int k = manifest.data_pieces();
    const std::int64_t block = manifest.block_size;
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0, but 6144 & 6143 is
    // 4096.
    if (k < 1 || k > MaxPieces || manifest.recovery_pieces < 1 ||
        manifest.recovery_pieces > MaxRecoveryPieces || block < MinBlockSize ||
        block > MaxBlockSize || (block & (block - 1)) != 0 ||
        !names_a_file(manifest.original_name)) {
        return FormatFault::BadValue;
    }
    std::int64_t total = 0;
    for (int j = 0; j < k; ++j) {
        const auto& entry = manifest.pieces[static_cast<std::size_t>(j)];
        if (entry.length < 0 || !data_piece_magic(entry.header)) {
            return FormatFault::BadValue;
        }
        // The room left is compared before the length is added, so total cannot overflow. The
        // header's last byte is the last-piece flag: 1 for j == k - 1, 0 for the others.
        if (entry.length > std::numeric_limits<std::int64_t>::max() - total ||
            entry.header[DataPieceHeaderBytes - 1] != (j == k - 1 ? 1 : 0)) {
            return FormatFault::Inconsistent;
        }
        total += entry.length;
    }
    const std::int64_t stripes = manifest.stripes();
    if (stripes < 1 || stripes > MaxStripes) {
        return FormatFault::BadValue;
    }
    const auto rows = static_cast<std::size_t>(k + manifest.recovery_pieces);
    // The table's size has to be settled before the loop below, which indexes it by row and
    // stripe.
    if (total != manifest.original_size ||
        manifest.checksums.size() != rows * static_cast<std::size_t>(stripes)) {
        return FormatFault::Inconsistent;
    }
    for (std::size_t row = 0; row < rows; ++row) {
        const std::int64_t length =
            row < static_cast<std::size_t>(k) ? manifest.pieces[row].length : manifest.longest();
        // Starts at the first block past the piece's end. With 4096-byte blocks and data pieces of
        // 12288 and 4096 bytes there are 3 stripes; row 1 holds one block, so entries 4 and 5 must
        // be 0. Recovery rows are as long as the longest piece.
        for (std::int64_t i = stripe_count(length, block); i < stripes; ++i) {
            if (manifest.checksums[row * static_cast<std::size_t>(stripes) +
                                   static_cast<std::size_t>(i)] != 0) {
                return FormatFault::Inconsistent;
            }
        }
    }
    return FormatFault::None;
}

std::vector<std::uint8_t> manifest_bytes(const Manifest& manifest) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(
        size_of({manifest.pieces.size(), static_cast<std::uint64_t>(manifest.recovery_pieces),
                 static_cast<std::uint64_t>(manifest.stripes()), manifest.original_name.size()}));
    ByteWriter out(bytes);
    out.bytes({reinterpret_cast<const std::uint8_t*>(Magic.data()), Magic.size()});
    out.number(Version, 2);
    out.number(FieldPolynomial, 2);
    out.number(CauchyMatrix, 1);
    out.number(manifest.pieces.size(), 1);
    out.number(static_cast<std::uint64_t>(manifest.recovery_pieces), 1);
    out.number(0, 1);
    out.number(static_cast<std::uint64_t>(manifest.block_size), 8);
    out.number(static_cast<std::uint64_t>(manifest.stripes()), 4);
    out.number(manifest.original_name.size(), 2);
    out.number(0, 2);
    out.number(static_cast<std::uint64_t>(manifest.original_size), 8);
    out.bytes(manifest.original_sha256);
    for (const auto& entry : manifest.pieces) {
        out.number(static_cast<std::uint64_t>(entry.length), 8);
        out.bytes(entry.sha256);
        out.bytes(entry.header);
        out.number(0, 1);
    }
    for (const std::uint32_t checksum : manifest.checksums) {
        out.number(checksum, 4);
    }
    out.bytes({reinterpret_cast<const std::uint8_t*>(manifest.original_name.data()),
               manifest.original_name.size()});
    // The checksum is worked out before its own four bytes are appended, so it covers everything
    // ahead of them.
    out.number(crc32c(bytes), 4);
    return bytes;
}

FormatFault parse_manifest(std::span<const std::uint8_t> bytes, Manifest& manifest) {
    // From here on the fixed fields can be read without running past the end; the parts of
    // variable length wait for the exact size test.
    if (bytes.size() < ManifestFixedBytes + ManifestChecksumBytes) {
        return FormatFault::Truncated;
    }
    ByteReader in(bytes);
    if (!std::equal(Magic.begin(), Magic.end(), in.bytes(Magic.size()).begin())) {
        return FormatFault::WrongMagic;
    }
    // Tested ahead of the checksum, so that another version is reported as such and not as damage.
    if (in.number(2) != Version) {
        return FormatFault::UnknownVersion;
    }
    if (!crc32c_sealed(bytes)) {
        return FormatFault::Damaged;
    }
    const std::uint64_t field = in.number(2), matrix = in.number(1);
    Counts counts{};
    counts.data_pieces = in.number(1);
    counts.recovery_pieces = in.number(1);
    const std::uint64_t reserved = in.number(1);
    Manifest read;
    read.block_size = signed_of(in.number(8));
    counts.stripes = in.number(4);
    counts.name_bytes = in.number(2);
    // The in.number(2) in this condition also moves the reader over the reserved bytes at offset
    // 30. It is skipped only when an earlier test has already failed, and then the function
    // returns anyway.
    if (field != FieldPolynomial || matrix != CauchyMatrix || reserved != 0 || in.number(2) != 0 ||
        counts.data_pieces < 1 || counts.data_pieces > MaxPieces || counts.recovery_pieces < 1 ||
        counts.recovery_pieces > MaxRecoveryPieces || counts.stripes < 1 ||
        counts.stripes > MaxStripes || counts.name_bytes > MaxNameBytes) {
        return FormatFault::BadValue;
    }
    // Bounded by the limits above, so nothing below allocates more than a
    // largest manifest holds.
    const std::size_t size = size_of(counts);
    if (bytes.size() != size) {
        return bytes.size() < size ? FormatFault::Truncated : FormatFault::Inconsistent;
    }
    read.original_size = signed_of(in.number(8));
    std::ranges::copy(in.bytes(32), read.original_sha256.begin());
    read.recovery_pieces = static_cast<int>(counts.recovery_pieces);
    read.pieces.resize(counts.data_pieces);
    for (auto& entry : read.pieces) {
        entry.length = signed_of(in.number(8));
        std::ranges::copy(in.bytes(32), entry.sha256.begin());
        std::ranges::copy(in.bytes(DataPieceHeaderBytes), entry.header.begin());
        if (in.number(1) != 0) {
            return FormatFault::BadValue;
        }
    }
    // Sized from the stated stripes, which survive only as this table's size; check_manifest
    // compares that with the count it derives from the piece lengths.
    read.checksums.resize((counts.data_pieces + counts.recovery_pieces) * counts.stripes);
    for (auto& checksum : read.checksums) {
        checksum = static_cast<std::uint32_t>(in.number(4));
    }
    const auto name = in.bytes(counts.name_bytes);
    read.original_name.assign(name.begin(), name.end());
    // The stripes stated must be those of the longest piece: the table read
    // has a row of the stated stripes, which the check compares with them.
    const FormatFault fault = check_manifest(read);
    if (fault == FormatFault::None) {
        manifest = std::move(read);
    }
    return fault;
}

}  // namespace tandrel::pieces
