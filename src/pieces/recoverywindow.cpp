#include "pieces/recoverywindow.h"

#include <algorithm>

#include "pieces/crc32c.h"

namespace tandrel::pieces {
namespace {

/// The smallest window: a slice shorter than this costs more in calls than
/// it saves in memory.
constexpr std::int64_t LeastWindow = 1024;

}  // namespace

bool Window::whole_blocks() const {
    return bytes >= block_size;
}

Window window_for(std::int64_t block_size, int pieces, std::int64_t memory) {
    const std::int64_t share = std::max(LeastWindow, memory / std::max(pieces, 1));
    Window window;
    window.block_size = block_size;
    if (share >= block_size) {
        window.bytes = share / block_size * block_size;
        return window;
    }
    // Block sizes are powers of two: a power of two below one divides it.
    std::int64_t slice = LeastWindow;
    while (slice * 2 <= share) {
        slice *= 2;
    }
    window.bytes = std::min(slice, block_size);
    return window;
}

void continue_checksums(std::span<std::uint32_t> row, std::int64_t block_size, std::int64_t offset,
                        std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::int64_t at = offset + static_cast<std::int64_t>(done);
        const auto stripe = static_cast<std::size_t>(at / block_size);
        const auto in_block = static_cast<std::size_t>(block_size - at % block_size);
        const std::size_t count = std::min(in_block, bytes.size() - done);
        row[stripe] = crc32c(bytes.subspan(done, count), row[stripe]);
        done += count;
    }
}

}  // namespace tandrel::pieces
