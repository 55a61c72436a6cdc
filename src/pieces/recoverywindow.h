#pragma once
// How much of a recovery series one pass holds at once. A pass reads the
// same stretch of every piece it needs, a window: whole blocks of several
// stripes when the blocks are small, or a slice of one stripe's blocks when
// they are large, so that memory stays within a fixed budget whatever the
// size of the pieces (the code works byte by byte, and a block's checksum
// can be continued from slice to slice).

#include <cstdint>
#include <span>

namespace tandrel::pieces {

/// The bytes a pass over a series holds for all its pieces together.
inline constexpr std::int64_t PassMemory = std::int64_t{32} << 20;

/// The window of a pass over `pieces` pieces (data and recovery) in blocks of
/// `block_size` bytes, within `memory` bytes.
struct Window {
    std::int64_t block_size = 0;
    std::int64_t bytes = 0;  ///< of each piece: a multiple of the block size, or a part of one
    /// True when a window holds whole blocks, false when a slice of one.
    bool whole_blocks() const;
};
Window window_for(std::int64_t block_size, int pieces, std::int64_t memory = PassMemory);

/// Continues the checksums of the blocks of a piece (`row`, one entry a
/// stripe) with `bytes` that lie from `offset` of the piece on.
void continue_checksums(std::span<std::uint32_t> row, std::int64_t block_size, std::int64_t offset,
                        std::span<const std::uint8_t> bytes);

}  // namespace tandrel::pieces
