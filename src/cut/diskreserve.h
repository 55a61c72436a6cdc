#pragma once

#include <cstdint>

namespace tandrel::cut {

/// Bytes a disk cut leaves free on every disk: a disk takes a piece only when
/// it has more than this free, and the piece fills the rest.
inline constexpr std::int64_t DiskReserve = 50;

}  // namespace tandrel::cut
