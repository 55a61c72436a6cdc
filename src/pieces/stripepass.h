#pragma once
// One pass over a recovery series, window by window: the blocks of the
// pieces wanted are read and checked against the manifest's checksums; where
// one of them is damaged or missing, the other pieces of that window are read
// and checked too, and the stripe's bad blocks are rebuilt from the sound
// ones and checked against the manifest in their turn. Only checked bytes
// reach the sink, each wanted piece's in the order of its data. Every
// scan, paste and repair of a recovery series is such a pass.

#include <cstdint>
#include <span>
#include <vector>

#include "pieces/copier.h"
#include "pieces/recoveryseries.h"
#include "pieces/recoverywindow.h"

namespace tandrel::pieces {

/// Whether bytes given to a sink were rebuilt (some of them at least) or
/// read as they are.
enum class Rebuilt { No, Yes };

/// Takes the checked bytes of the wanted pieces, each piece's in order.
class PassSink {
  public:
    virtual ~PassSink() = default;
    /// True when the pieces go to files of their own and may be given side
    /// by side, from several threads; false for one file, which takes them
    /// one at a time.
    virtual bool side_by_side() const = 0;
    /// `bytes` of the data of piece `index`, from `offset` of its data on.
    virtual platform::Fault put(int index, std::int64_t offset, std::span<const std::uint8_t> bytes,
                                Rebuilt rebuilt) = 0;
};

/// What a pass does on a stripe that cannot be rebuilt.
enum class OnLoss {
    Stop,      ///< the pass ends there: what it gives would have a gap
    Continue,  ///< it goes on, to find every damaged block
};

struct PassOptions {
    OnLoss on_loss = OnLoss::Stop;
    ProgressSink* progress = nullptr;  ///< hears of the wanted bytes handled
    std::int64_t memory = PassMemory;
};

enum class PassEnd {
    Done,
    Lost,     ///< a stripe has more bad blocks than there are recovery pieces
    Changed,  ///< a block read twice was not the same the second time
    Failed,   ///< a read, or the sink, failed: see the fault
};

/// What a pass found, piece by piece (indices as in the series).
struct PassReport {
    PassEnd end = PassEnd::Done;
    platform::Fault fault;
    /// The stripes whose block failed its checksum, or was cut off, of every
    /// piece the pass read there (a missing piece: every block with bytes).
    std::vector<std::vector<std::int64_t>> damaged;
    /// True for a piece with at least one block rebuilt.
    std::vector<bool> rebuilt;
    /// True for a piece the pass read (or found missing) from end to end.
    std::vector<bool> checked;
    /// The stripes that could not be rebuilt, with the bad blocks of each.
    std::vector<std::int64_t> lost;
    /// The most bad blocks of any one stripe, beyond the recovery pieces.
    int shortfall = 0;
};

/// Runs a pass over `series` (its manifest found) for the pieces `wanted`
/// (indices in increasing order), giving their checked bytes to `sink` (none
/// for a scan).
PassReport run_pass(RecoverySeries& series, std::span<const int> wanted, PassSink* sink,
                    const PassOptions& options = {});

}  // namespace tandrel::pieces
