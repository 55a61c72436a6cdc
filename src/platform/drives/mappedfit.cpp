#include <algorithm>

#include "platform/drives/drives.h"

namespace tandrel::platform {

namespace {

/// Data blocks a file reaches through its inode alone, with no map block.
constexpr std::int64_t DirectBlocks = 12;
/// Map blocks allowed for beyond the counted ones: the tops of the double and
/// triple indirect maps, an extent tree's inner blocks, and what the file
/// system holds back while it allocates.
constexpr std::int64_t MapSlack = 8;

std::int64_t ceildiv(std::int64_t a, std::int64_t b) {
    return (a + b - 1) / b;
}

/// An upper bound of the map blocks of a file of `data` data blocks, with
/// `per` block numbers to a map block.
std::int64_t mapbound(std::int64_t data, std::int64_t per) {
    if (data <= DirectBlocks) {
        return 0;
    }
    return ceildiv(data, per) + ceildiv(data, per * per) + MapSlack;
}

}  // namespace

std::int64_t mappedfit(std::int64_t freebytes, std::int64_t mapblock) {
    if (mapblock <= 0 || freebytes < 0) {
        return freebytes;
    }
    const std::int64_t per = std::max<std::int64_t>(1, mapblock / 4);
    const std::int64_t blocks = freebytes / mapblock;
    // The bound grows with the file, so start from one that surely fits and
    // take one block more while that still fits.
    std::int64_t data = std::max<std::int64_t>(0, blocks - mapbound(blocks, per));
    while (data + 1 + mapbound(data + 1, per) <= blocks) {
        ++data;
    }
    return data * mapblock;
}

}  // namespace tandrel::platform
