#include <algorithm>

#include "platform/drives/drives.h"
#include "platform/drives/driveseam.h"

namespace tandrel::platform {

namespace {

/// Data blocks a file reaches through its inode alone, with no map block.
constexpr std::int64_t DirectBlocks = 12;
/// Map blocks allowed for beyond the counted ones: the tops of the double and
/// triple indirect maps, an extent tree's inner blocks, and what the file
/// system holds back while it allocates.
constexpr std::int64_t MapSlack = 8;

std::int64_t ceil_div(std::int64_t a, std::int64_t b) {
    return (a + b - 1) / b;
}

/// An upper bound of the map blocks of a file of `data` data blocks, with
/// `per` block numbers to a map block.
std::int64_t map_bound(std::int64_t data, std::int64_t per) {
    if (data <= DirectBlocks) {
        return 0;
    }
    return ceil_div(data, per) + ceil_div(data, per * per) + MapSlack;
}

}  // namespace

std::int64_t mapped_fit(std::int64_t freebytes, std::int64_t map_block) {
    if (map_block <= 0 || freebytes < 0) {
        return freebytes;
    }
    const std::int64_t per = std::max<std::int64_t>(1, map_block / 4);
    const std::int64_t blocks = freebytes / map_block;
    // The bound grows with the file, so start from one that surely fits and
    // take one block more while that still fits.
    std::int64_t data = std::max<std::int64_t>(0, blocks - map_bound(blocks, per));
    while (data + 1 + map_bound(data + 1, per) <= blocks) {
        ++data;
    }
    return data * map_block;
}

std::int64_t dos_largest_fit(int drive, std::int64_t freebytes) {
    const auto table = drive_table();
    const Drive* found = drive_numbered(table, drive);
    if (found == nullptr || freebytes < 0) {
        return freebytes;
    }
    return mapped_fit(freebytes, drive_space(*found).map_block);
}

}  // namespace tandrel::platform
