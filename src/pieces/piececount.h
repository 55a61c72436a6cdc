#pragma once
// The arithmetic of a cut into a directory, shared by the dialogue and the
// command line.

#include <cstdint>

namespace tandrel::pieces {

/// How many pieces a source of `source_size` bytes makes in pieces of
/// `piece_size` data bytes (at least 1): the quotient rounded up.
std::int64_t piece_count(std::int64_t source_size, std::int64_t piece_size);
/// The piece size of a cut into `count` pieces: source_size div count + 1, so
/// that the pieces never number more than `count` (and fewer for a source of
/// no more than count * (count - 1) bytes).
std::int64_t size_for_count(std::int64_t source_size, std::int64_t count);

}  // namespace tandrel::pieces
