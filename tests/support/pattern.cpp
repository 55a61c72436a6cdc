// The byte pattern of patterned test files.
#include <algorithm>

#include "pattern.h"

namespace {

/// The pattern's eight bytes at positions 8k .. 8k+7: a mix of k, so that no
/// stretch of a file repeats another and a byte out of place shows.
std::uint64_t patternword(std::uint64_t k) {
    std::uint64_t z = k + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

std::string patternbytes(std::int64_t from, std::int64_t size) {
    std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto pos = static_cast<std::uint64_t>(from) + i;
        bytes[i] = static_cast<char>(patternword(pos / 8) >> (8 * (pos % 8)));
    }
    return bytes;
}

std::string seededbytes(std::int64_t size, unsigned seed) {
    // Each seed has a stretch of the pattern of its own, far from the others.
    return patternbytes(static_cast<std::int64_t>(seed) << 40, size);
}
