#pragma once
// A recovery piece, NAME.pa1 to NAME.pa9: a header, its data (one recovery
// block of every stripe, the stripes in order, as long as the longest data
// piece), the manifest of the series and a footer that gives the manifest's
// length. All numbers little-endian:
//
//   header, 32 bytes
//     0  16 magic: 0x89 "TANDRELREC" 0x0D 0x0A 0x1A 0x0A 0x00
//     16 2  format version, 1
//     18 1  this piece's number r (1 to M)
//     19 1  M, the recovery pieces of the series (1 to 9)
//     20 8  0
//     28 4  the CRC32C of bytes 0 to 27
//   data, from byte 32: the longest data piece's length
//   manifest (manifest.h)
//   footer, the last 16 bytes
//     0  8  the manifest's length
//     8  4  "TRLR"
//     12 4  the CRC32C of bytes 0 to 11
//
// The magic's first byte is not 8, so that no reader of data pieces takes a
// recovery piece for one. What only the end of a cut knows (the lengths,
// the hashes, the checksums of every block) is in the trailer, after the
// data: a cut that reads a stream writes each recovery piece from its start
// and puts the manifest last, whatever its size turned out to be, and needs
// no room reserved for it in advance; the header holds only what is known
// when the cut begins.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pieces/manifest.h"

namespace tandrel::pieces {

inline constexpr std::size_t RecoveryHeaderBytes = 32;
inline constexpr std::size_t RecoveryFooterBytes = 16;
inline constexpr std::array<std::uint8_t, 16> RecoveryMagic = {
    0x89, 'T', 'A', 'N', 'D', 'R', 'E', 'L', 'R', 'E', 'C', 0x0D, 0x0A, 0x1A, 0x0A, 0x00};

struct RecoveryHeader {
    int number = 0;  ///< r, 1 to count
    int count = 0;   ///< M

    bool operator==(const RecoveryHeader&) const = default;
};

/// Where the parts of a recovery piece lie, in bytes from its start.
struct RecoveryExtent {
    std::int64_t data_offset = 0, data_length = 0;
    std::int64_t manifest_offset = 0, manifest_length = 0;
};

/// A recovery piece read whole: its data is a view into the bytes read.
struct RecoveryPiece {
    RecoveryHeader header;
    Manifest manifest;
    std::span<const std::uint8_t> data;
};

/// The 32 bytes of a header (number from 1 to count, count from 1 to 9).
std::array<std::uint8_t, RecoveryHeaderBytes> recovery_header_bytes(const RecoveryHeader& header);
/// Reads a header from the first 32 bytes of `bytes`.
FormatFault parse_recovery_header(std::span<const std::uint8_t> bytes, RecoveryHeader& header);

/// What follows the data: the manifest's bytes and the footer.
std::vector<std::uint8_t> recovery_trailer_bytes(const Manifest& manifest);
/// Reads the footer, the last 16 bytes of a recovery piece of `file_size`
/// bytes, into where its parts lie. The manifest's length is at most
/// MaxManifestBytes, so that what a reader reads for it stays bounded.
FormatFault parse_recovery_footer(std::span<const std::uint8_t> footer, std::int64_t file_size,
                                  RecoveryExtent& extent);
/// FormatFault::None when a header, the manifest read after it and the
/// length of the data between agree: the same M, the data as long as the
/// longest data piece.
FormatFault check_recovery_piece(const RecoveryHeader& header, const Manifest& manifest,
                                 std::int64_t data_length);

/// Reads a whole recovery piece held in `bytes`: header, footer, manifest
/// and their agreement. On a fault `piece` is left as it was.
FormatFault parse_recovery_piece(std::span<const std::uint8_t> bytes, RecoveryPiece& piece);

}  // namespace tandrel::pieces
