#pragma once
// The arithmetic of a cut into a directory, shared by the dialogue and the
// command line.

#include <cstdint>

namespace tandrel::pieces {

/// How many pieces a source of `sourcesize` bytes makes in pieces of
/// `piecesize` data bytes (at least 1): the quotient rounded up.
std::int64_t piececount(std::int64_t sourcesize, std::int64_t piecesize);
/// The piece size of a cut into `count` pieces: sourcesize div count + 1, so
/// that the pieces never number more than `count` (and fewer for a source of
/// no more than count * (count - 1) bytes).
std::int64_t sizeforcount(std::int64_t sourcesize, std::int64_t count);

}  // namespace tandrel::pieces
