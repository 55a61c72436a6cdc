/*
 * Computes a row of block checksums from the bytes, and halves such a row without them by
 * combining neighbours.
 */
#include "pieces/blockchecksums.h"

#include "pieces/crc32c.h"
#include "pieces/recoverylayout.h"

namespace tandrel::pieces {

std::vector<std::uint32_t> block_checksums(std::span<const std::uint8_t> piece,
                                           std::int64_t block_size, std::int64_t stripes) {
    const auto length = static_cast<std::int64_t>(piece.size());
    std::vector<std::uint32_t> row(static_cast<std::size_t>(stripes));
    for (std::int64_t i = 0; i < stripes; ++i) {
        const std::int64_t bytes = block_length(length, block_size, i);
        // Entries start at 0 and stay so past the end: 2500 bytes in blocks of 1000 with 4 stripes
        // give checksums of 1000, 1000 and 500 bytes, then 0.
        if (bytes > 0) {
            row[static_cast<std::size_t>(i)] = crc32c(piece.subspan(
                static_cast<std::size_t>(i * block_size), static_cast<std::size_t>(bytes)));
        }
    }
    return row;
}

std::vector<std::uint32_t> coarser_checksums(std::span<const std::uint32_t> row,
                                             std::int64_t piece_length, std::int64_t block_size) {
    std::vector<std::uint32_t> coarser((row.size() + 1) / 2);
    for (std::size_t i = 0; i < coarser.size(); ++i) {
        const std::size_t second = 2 * i + 1;
        // An odd last entry has no partner and passes unchanged: a row of 5 becomes 3, the last
        // copied from row[4].
        if (second == row.size()) {
            coarser[i] = row[2 * i];
            continue;
        }
        // Combining needs the second block's true length, which is short when the piece ends
        // inside it.
        const std::int64_t second_length =
            block_length(piece_length, block_size, static_cast<std::int64_t>(second));
        coarser[i] =
            crc32c_combine(row[2 * i], row[second], static_cast<std::uint64_t>(second_length));
    }
    return coarser;
}

}  // namespace tandrel::pieces
