#pragma once
// The manifest of a recovery series: what the series is (the original file,
// its data pieces, the code) and the checksum of every block of every piece.
// Every recovery piece carries the same one. Its byte form, all numbers
// little-endian:
//
//   0   8  "MANIFEST"
//   8   2  format version, 1
//   10  2  the field: 0x011D, GF(2^8) modulo x^8 + x^4 + x^3 + x^2 + 1
//   12  1  the matrix: 1, the Cauchy rows 1 / ((k + r) xor j) below the identity
//   13  1  k, the data pieces (1 to 99)
//   14  1  M, the recovery pieces (1 to 9)
//   15  1  0
//   16  8  the block size: a power of two, 4096 to 2^51
//   24  4  S, the stripes: the blocks of the longest data piece (1 to 4096)
//   28  2  n, the bytes of the original's name (0 to 255; 0: not known)
//   30  2  0
//   32  8  the original's size: the sum of the data lengths
//   40  32 the original's SHA-256
//   72     k entries of 56 bytes, data piece 1 first:
//            0 8 its data length (the bytes after its header)
//            8 32 the SHA-256 of the whole piece file, header included
//           40 15 its header
//           55 1 0
//   72 + 56k  (k + M) * S CRC32C of 4 bytes: the S blocks of data piece 1,
//             of piece 2, ... piece k, then of recovery pieces 1 to M; the
//             checksum of a block's own bytes, 0 for a block past its end
//   then   n  the original's name (no "/", no NUL, neither "." nor "..")
//   last   4  the CRC32C of every byte before it

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pieces/erasurecode.h"
#include "pieces/piecesuffix.h"
#include "pieces/recoverylayout.h"

namespace tandrel::pieces {

using Sha256Digest = std::array<std::uint8_t, 32>;

/// What a record of the recovery format can be found wrong with.
enum class FormatFault {
    None,
    /// Fewer bytes than the record needs.
    Truncated,
    /// Its magic is not there: it is no such record.
    WrongMagic,
    /// A format version this program does not read.
    UnknownVersion,
    /// Its checksum does not match its bytes.
    Damaged,
    /// A field holds what it may not (a count, a size, a name, a reserved byte).
    BadValue,
    /// Fields that disagree with each other or with the bytes around them.
    Inconsistent,
};

inline constexpr std::size_t DataPieceHeaderBytes = 15;
inline constexpr std::size_t MaxNameBytes = 255;
/// The bytes of a manifest before its entries, of an entry, and of its checksum.
inline constexpr std::size_t ManifestFixedBytes = 72;
inline constexpr std::size_t ManifestEntryBytes = 56;
inline constexpr std::size_t ManifestChecksumBytes = 4;
/// The bytes of the largest manifest there can be: a reader never needs more.
inline constexpr std::size_t MaxManifestBytes =
    ManifestFixedBytes + ManifestEntryBytes * MaxPieces +
    4 * (MaxPieces + MaxRecoveryPieces) * static_cast<std::size_t>(MaxStripes) + MaxNameBytes +
    ManifestChecksumBytes;

struct DataPieceEntry {
    std::int64_t length = 0;  ///< data bytes, after the header
    Sha256Digest sha256{};    ///< of the whole piece file
    std::array<std::uint8_t, DataPieceHeaderBytes> header{};

    bool operator==(const DataPieceEntry&) const = default;
};

struct Manifest {
    std::int64_t original_size = 0;
    Sha256Digest original_sha256{};
    std::string original_name;  ///< empty when not known (standard input)
    int recovery_pieces = 0;    ///< M
    std::int64_t block_size = 0;
    std::vector<DataPieceEntry> pieces;  ///< the k data pieces, in order
    /// Row by row (data pieces, then recovery pieces), stripes() a row.
    std::vector<std::uint32_t> checksums;

    int data_pieces() const { return static_cast<int>(pieces.size()); }
    /// The data bytes of the longest data piece, and of every recovery piece.
    std::int64_t longest() const;
    /// The blocks of the longest data piece.
    std::int64_t stripes() const;
    /// The checksum of block `stripe` of piece `piece`: 0 to k - 1 the data
    /// pieces, k to k + M - 1 the recovery pieces.
    std::uint32_t checksum(int piece, std::int64_t stripe) const;

    bool operator==(const Manifest&) const = default;
};

/// FormatFault::None when `manifest` is sound: every count and size within
/// its limits, the data lengths adding up to the original's size, the
/// stripes within 4096, a checksum for every block and 0 for every block
/// past its piece's end, each header a data piece's with the last flag on
/// the last piece only, a name that names a file in a directory.
FormatFault check_manifest(const Manifest& manifest);

/// The byte form of a sound manifest.
std::vector<std::uint8_t> manifest_bytes(const Manifest& manifest);

/// Reads the byte form back: the bytes must be exactly one manifest, its
/// checksum must match and its contents be sound. On a fault `manifest` is
/// left as it was.
FormatFault parse_manifest(std::span<const std::uint8_t> bytes, Manifest& manifest);

}  // namespace tandrel::pieces
