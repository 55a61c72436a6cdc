#pragma once
// How a recovery series is cut into blocks. Every data piece (its data, the
// bytes after its header) is a row of blocks of one block size, the last one
// shorter; a stripe is the block of the same number in every piece, and
// pieces shorter than the longest count as padded with zeros to its length.
// Damage is found and mended stripe by stripe: each stripe stands on its own.
//
// The block size is the smallest power of two, at least 4096 bytes, of which
// the longest piece fills at most 4096 blocks. Up to 16 MiB a piece is
// checked in blocks of 4096 bytes, the sector of today's media; beyond that
// the blocks grow with the piece so that the checksums of a series stay
// within 4096 a piece (16 KiB), and a writer that does not know the longest
// piece in advance can start with 4096-byte blocks and merge pairs of them
// (coarser_checksums) whenever the stripes would pass 4096.

#include <cstdint>
#include <span>

namespace tandrel::pieces {

inline constexpr std::int64_t MinBlockSize = 4096;
/// The largest block size: a piece of 2^63 - 1 bytes fills 4096 of them.
inline constexpr std::int64_t MaxBlockSize = std::int64_t{1} << 51;
inline constexpr std::int64_t MaxStripes = 4096;

/// The block size of a series whose longest piece holds `longest` data bytes.
std::int64_t block_size_for(std::int64_t longest);
/// The number of stripes: the blocks the longest piece fills (0 when it is empty).
std::int64_t stripe_count(std::int64_t longest, std::int64_t block_size);
/// The bytes of block `stripe` (from 0) of a piece of `piece_length` data
/// bytes: the block size, less in its last block, 0 past its end.
std::int64_t block_length(std::int64_t piece_length, std::int64_t block_size, std::int64_t stripe);
/// The data bytes of each recovery piece: as many as the longest data piece
/// holds, so that every stripe gets its recovery blocks whole.
std::int64_t recovery_data_length(std::span<const std::int64_t> data_lengths);

}  // namespace tandrel::pieces
