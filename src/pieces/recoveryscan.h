#pragma once
// The state of a recovery series, piece by piece and block by block: every
// piece there is read and each block checked against the manifest; every
// stripe with bad blocks is rebuilt on the way, and the rebuilt blocks
// checked, so that "repairable" is found, not assumed. The data, rebuilt
// where it had to be, is hashed as it passes: each data piece's SHA-256 and
// the original's.

#include <cstdint>
#include <string>
#include <vector>

#include "pieces/rebuiltdigests.h"
#include "pieces/recoveryseries.h"
#include "pieces/stripepass.h"

namespace tandrel::pieces {

/// One piece as the scan found it.
struct PieceVerdict {
    PieceKind kind = PieceKind::Data;
    int number = 0;
    std::string name;
    FileState state = FileState::Missing;
    int error = 0;
    bool header_sound = false;
    bool size_sound = false;
    bool trailer_sound = false;
    std::vector<std::int64_t> damaged;  ///< stripes whose block is bad

    bool sound() const {
        return state == FileState::Present && header_sound && size_sound && trailer_sound &&
               damaged.empty();
    }
};

enum class SeriesVerdict {
    Sound,          ///< every piece as the manifest says
    Repairable,     ///< pieces missing or damaged, and every stripe rebuilt
    NotRepairable,  ///< a stripe has more bad blocks than there are recovery pieces
    Unreadable,     ///< a read failed, or a piece changed while it was read
};

struct ScanReport {
    SeriesVerdict verdict = SeriesVerdict::Sound;
    platform::Fault fault;
    std::vector<PieceVerdict> pieces;  ///< the series' indices: data, then recovery
    std::vector<std::int64_t> lost;    ///< the stripes that cannot be rebuilt
    /// The recovery pieces more that a series not repairable would need.
    int more_needed = 0;
    /// The data bytes of a stripe, to tell where a damaged block lies.
    std::int64_t block_size = 0;
    /// What the data hashed to, rebuilt where it was bad (a scan's only).
    RebuiltDigests digests;

    /// The indices of the pieces that are not sound.
    std::vector<int> unsound() const;
};

/// The scan's report from a pass over every piece of the series.
ScanReport scan_report(const RecoverySeries& series, PassReport pass);

/// Scans the series (its manifest found): its data pieces in the order of
/// the original, then its recovery pieces.
ScanReport scan_recovery(RecoverySeries& series, ProgressSink* progress = nullptr,
                         std::int64_t memory = PassMemory);

}  // namespace tandrel::pieces
