#pragma once
// Getting a recovery series' file back, and its pieces: the original written
// from the data pieces with every bad block rebuilt, or the missing and
// damaged pieces rebuilt in place. No byte is written that has not been
// checked against its block's checksum, a rebuilt one included, and the
// SHA-256 of what was written is worked out beside it, or checked against
// the manifest before a piece takes its name.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pieces/rebuiltdigests.h"
#include "pieces/recoveryscan.h"
#include "pieces/recoveryseries.h"
#include "pieces/stripepass.h"

namespace tandrel::pieces {

struct RebuildResult {
    PassEnd end = PassEnd::Done;
    platform::Fault fault;
    std::vector<int> rebuilt;        ///< the pieces with blocks rebuilt
    std::vector<std::int64_t> lost;  ///< the stripe that could not be rebuilt
    /// What was written hashed to: each data piece's and the original's.
    RebuiltDigests digests;
};

/// What the original is written into.
enum class OutputKind {
    File,    ///< a new file: each piece's data at its place, missing pieces first
    Stream,  ///< a stream: from the first byte to the last
};

/// Writes the original of `series` into `output` (`name` names it in a
/// fault), a new file or a stream, hashing it beside the writes in the
/// order of the original. On an end other than Done what was written is
/// incomplete: the caller removes it, or, on a stream, reports it; on Done
/// the caller checks the digests before it calls the output the original.
RebuildResult rebuild_original(RecoverySeries& series, platform::File& output,
                               std::string_view name, OutputKind kind,
                               ProgressSink* progress = nullptr, std::int64_t memory = PassMemory);

/// A piece that repair wrote anew.
struct RepairedPiece {
    int index = 0;
    std::string name;
    std::string kept_as;  ///< the name the damaged file was kept under; empty when it was missing
};

enum class RepairEnd {
    Repaired,
    /// A piece's name is a directory, a device or a pipe, which repair does
    /// not move aside: `blocked` says which. Nothing was written.
    NotAFile,
    NotRepairable,  ///< the scan found a stripe that cannot be rebuilt: nothing was written
    /// A data piece whose every block matches its checksum does not match
    /// its SHA-256 in the manifest: `blocked` says which. Nothing was written.
    NotItsDigest,
    /// A data piece rebuilt does not match its SHA-256 in the manifest:
    /// `blocked` says which. Nothing was written.
    RebuiltNotItsDigest,
    /// A piece changed while it was read: the fault's file says which.
    /// Nothing was written.
    Changed,
    Failed,  ///< a read or a write failed: see the fault
};

struct RepairResult {
    RepairEnd end = RepairEnd::Repaired;
    platform::Fault fault;
    /// What the pass found, as a scan finds it; empty when it did not end.
    ScanReport scan;
    std::vector<RepairedPiece> repaired;  ///< none when every piece was sound
    int blocked = -1;                     ///< the piece of NotAFile and the digests' ends
};

/// Checks every piece in one pass, a data piece's SHA-256 too, and rebuilds
/// each that is not sound into a new file beside it, checked (its blocks,
/// and a data piece's SHA-256 read back from the new file) before it takes
/// the piece's name; a damaged file is kept as NAME.bad
/// (NAME.bad2, ... when that is taken), never removed. A series that cannot
/// be repaired, or a failure, leaves every piece as it was and no new file
/// behind.
RepairResult repair_series(RecoverySeries& series, ProgressSink* progress = nullptr,
                           std::int64_t memory = PassMemory);

}  // namespace tandrel::pieces
