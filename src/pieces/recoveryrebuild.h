#pragma once
// Getting a recovery series' file back, and its pieces: the original written
// from the data pieces with every bad block rebuilt, or the missing and
// damaged pieces rebuilt in place. No byte is written that has not been
// checked against its block's checksum, a rebuilt one included.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pieces/recoveryscan.h"
#include "pieces/recoveryseries.h"
#include "pieces/stripepass.h"

namespace tandrel::pieces {

/// How the original is written.
enum class OutputOrder {
    AtOffsets,  ///< a file: each piece's data at its place, one pass over all pieces
    InOrder,    ///< a stream: piece after piece, from the first byte to the last
};

struct RebuildResult {
    PassEnd end = PassEnd::Done;
    platform::Fault fault;
    std::vector<int> rebuilt;        ///< the pieces with blocks rebuilt
    std::vector<std::int64_t> lost;  ///< the stripe that could not be rebuilt
};

/// Writes the original of `series` into `output` (`name` names it in a
/// fault): at its offsets from 0, or appended in order. On an end other than
/// Done what was written is incomplete: the caller removes it, or, on a
/// stream, reports it.
RebuildResult rebuild_original(RecoverySeries& series, platform::File& output,
                               std::string_view name, OutputOrder order,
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
    Failed,         ///< a read or a write failed, or a rebuilt piece did not check: see the fault
};

struct RepairResult {
    RepairEnd end = RepairEnd::Repaired;
    platform::Fault fault;
    /// What the pass found, as a scan finds it; empty when it did not end.
    ScanReport scan;
    std::vector<RepairedPiece> repaired;  ///< none when every piece was sound
    int blocked = -1;                     ///< the piece of NotAFile
};

/// Checks every piece in one pass and rebuilds each that is not sound into
/// a new file beside it, checked (its blocks, and a data piece's SHA-256)
/// before it takes the piece's name; a damaged file is kept as NAME.bad
/// (NAME.bad2, ... when that is taken), never removed. A series that cannot
/// be repaired, or a failure, leaves every piece as it was and no new file
/// behind.
RepairResult repair_series(RecoverySeries& series, ProgressSink* progress = nullptr,
                           std::int64_t memory = PassMemory);

}  // namespace tandrel::pieces
