/*
 * Converts between piece size and piece count.
 */
#include "pieces/piececount.h"

namespace tandrel::pieces {

std::int64_t piece_count(std::int64_t source_size, std::int64_t piece_size) {
    return source_size / piece_size + (source_size % piece_size > 0 ? 1 : 0);
}

// For 10 bytes in 3 pieces this gives 4: pieces of 4, 4 and 2.
std::int64_t size_for_count(std::int64_t source_size, std::int64_t count) {
    return source_size / count + 1;
}

}  // namespace tandrel::pieces
