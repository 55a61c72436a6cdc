// The cut plan of both front ends, from any sizes: a layout covers the
// source exactly in pieces of its size, and the room of a piece on a disk
// takes no more than the free bytes less the reserve, fits beside the block
// map and never passes the largest file.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "pieces/cutplan.h"

using namespace tandrel::pieces;

namespace {

std::int64_t take(const std::uint8_t*& data, std::size_t& size, std::int64_t most) {
    std::uint64_t value = 0;
    const std::size_t n = size < 8 ? size : 8;
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return static_cast<std::int64_t>(value % static_cast<std::uint64_t>(most));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::int64_t source = 2 + take(data, size, std::int64_t{1} << 44);
    const std::int64_t asked = 1 + take(data, size, std::int64_t{1} << 44);
    const bool by_count = size > 0 && (data[0] & 1) != 0;
    const CutLayout layout =
        by_count ? layout_by_count(source, 2 + asked % 98) : layout_by_size(source, asked);
    if (layout.count < 1 || layout.piece_size < 1 || (by_count && layout.count > 99)) {
        std::abort();
    }
    if (layout.count <= 99 + 1) {
        std::int64_t covered = 0;
        for (int n = 1; n <= layout.count; ++n) {
            const PlannedPiece piece = planned_piece(layout, n);
            if (piece.offset != covered || piece.length < 1 || piece.length > layout.piece_size ||
                piece.last != (n == layout.count)) {
                std::abort();
            }
            covered += piece.length;
        }
        if (covered != source) {
            std::abort();
        }
    }
    if (space_needed(layout, 0) != source + HeaderBytes * layout.count) {
        std::abort();
    }
    const std::int64_t free = take(data, size, std::int64_t{1} << 44);
    const std::int64_t fit = free - take(data, size, free + 1);
    const std::int64_t largest = take(data, size, 3) == 0 ? -1 : take(data, size, free + 100);
    const std::int64_t room = disk_piece_room(free, fit, largest);
    if (room >= 1 && (room + HeaderBytes > fit || free - room < DiskReserve ||
                      (largest >= 0 && room + HeaderBytes > largest))) {
        std::abort();
    }
    return 0;
}
