#pragma once
// The SHA-256 digests of a recovery series' data as a pass gives it, checked,
// piece after piece in the order of the original: each data piece's (its
// header as the manifest states it, then its data: the bytes of its file
// when it is sound) and the original's (all the data). Two threads beside
// the pass work them out from copies of the bytes, in fixed memory: the pass
// waits when it is that far ahead of them.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pieces/chunkpool.h"
#include "pieces/fedhash.h"
#include "pieces/manifest.h"

namespace tandrel::pieces {

/// What the data hashed to; an empty digest is one whose bytes did not all
/// pass (a stripe that could not be rebuilt, a pass that ended early).
struct RebuiltDigests {
    std::string original;             ///< 64 lower-case hex digits
    std::vector<std::string> pieces;  ///< each data piece's, in order
};

class DigestFeed {
  public:
    explicit DigestFeed(const Manifest& manifest);
    ~DigestFeed();
    DigestFeed(const DigestFeed&) = delete;
    DigestFeed& operator=(const DigestFeed&) = delete;

    /// Begins data piece `index` (from 0): the pieces come in their order.
    void begin(int index);
    /// The bytes of the piece begun last from `offset` of its data on; bytes
    /// that do not follow those fed before leave a gap that spoils its
    /// digest and the original's.
    void feed(std::int64_t offset, std::span<const std::uint8_t> bytes);
    /// Ends the piece begun last.
    void end();
    /// Waits for the digests of the pieces begun and of the original.
    RebuiltDigests finish();

  private:
    const Manifest& manifest_;
    // The pool outlives the threads that hold its chunks.
    ChunkPool pool_;
    FedHash original_;
    FedHash pieces_;
    int current_ = -1;
    std::int64_t next_ = 0;  ///< where the bytes of the current piece go on
    bool gap_ = false;       ///< in the current piece
    bool original_gap_ = false;
    std::vector<bool> whole_;  ///< a piece begun and ended without a gap, by index
    std::vector<int> begun_;   ///< the indices in the order begun
};

}  // namespace tandrel::pieces
