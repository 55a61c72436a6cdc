#pragma once
// The CRC32C of every block of a piece, one row of the table a recovery
// series carries (see recoverylayout.h): entry i is the checksum of block i's
// own bytes, without padding, so a block past the piece's end has 0.

#include <cstdint>
#include <span>
#include <vector>

namespace tandrel::pieces {

/// The row of `stripes` checksums of a piece held whole in `piece`.
std::vector<std::uint32_t> block_checksums(std::span<const std::uint8_t> piece,
                                           std::int64_t block_size, std::int64_t stripes);

/// The same row for blocks twice as large, from the row `row` of a piece of
/// `piece_length` bytes in blocks of `block_size`: each pair of checksums
/// becomes the checksum of the two blocks together (half as many entries,
/// rounded up). Lets a writer that learns the longest piece only at its end
/// keep the table small as it goes.
std::vector<std::uint32_t> coarser_checksums(std::span<const std::uint32_t> row,
                                             std::int64_t piece_length, std::int64_t block_size);

}  // namespace tandrel::pieces
