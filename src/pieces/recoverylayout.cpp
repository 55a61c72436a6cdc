/*
 * Works out block sizes, stripe counts and block lengths by plain arithmetic on piece lengths,
 * with no state kept.
 */
#include "pieces/recoverylayout.h"

#include <algorithm>

namespace tandrel::pieces {

std::int64_t block_size_for(std::int64_t longest) {
    std::int64_t size = MinBlockSize;
    // One byte over 16 MiB makes 4097 blocks of 4096, so the size doubles to 8192, giving 2049.
    while (size < MaxBlockSize && stripe_count(longest, size) > MaxStripes) {
        size *= 2;
    }
    return size;
}

std::int64_t stripe_count(std::int64_t longest, std::int64_t block_size) {
    // Rounds up without adding to `longest`, which could overflow.
    return longest / block_size + (longest % block_size != 0 ? 1 : 0);
}

std::int64_t block_length(std::int64_t piece_length, std::int64_t block_size, std::int64_t stripe) {
    if (stripe >= stripe_count(piece_length, block_size)) {
        return 0;
    }
    return std::min(block_size, piece_length - stripe * block_size);
}

std::int64_t recovery_data_length(std::span<const std::int64_t> data_lengths) {
    std::int64_t longest = 0;
    for (const std::int64_t length : data_lengths) {
        longest = std::max(longest, length);
    }
    return longest;
}

}  // namespace tandrel::pieces
