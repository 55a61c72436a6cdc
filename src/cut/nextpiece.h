#pragma once

#include <cstdint>

namespace tandrel::cut {

/// The length of the next piece: `limit` bytes, or all that remain when they
/// are no more; the piece that takes all that remain gets LastPiece = 1.
std::int64_t nextpiece(std::int64_t limit, std::int64_t remaining);
/// The line "Still to go: N bytes." after a piece that was not the last.
void stilltogo(std::int64_t remaining);

}  // namespace tandrel::cut
