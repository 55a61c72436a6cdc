#pragma once
// A recovery series passed in the order of the original: a pass for each
// data piece in turn, whose checked bytes (rebuilt where they were bad) go
// to the sink piece after piece and are hashed beside it, and, when asked,
// a pass over the recovery pieces after them. A sound piece is read once;
// for a block that is bad, the other pieces are read where its stripe
// needs them. Into a file, the pieces known to be bad before a block is read
// (missing, or shorter than they are) go ahead of the others: they are
// rebuilt together in one pass over the series, written at their places,
// and hashed from the file in their turn, so that the series is read once
// for all of them and the hashes never wait for the whole of it.

#include "pieces/rebuiltdigests.h"
#include "pieces/recoveryseries.h"
#include "pieces/stripepass.h"

namespace tandrel::pieces {

/// Whether the recovery pieces are checked after the data pieces.
enum class RecoveryRows { Skip, Check };

struct OrderedReport {
    /// What the passes found, together: a piece's damaged stripes and the
    /// lost ones once each, however many passes read them.
    PassReport pass;
    RebuiltDigests digests;
};

/// Where the original goes, when the sink writes it.
struct OrderedOutput {
    /// The file the sink writes each piece's data into at its place in the
    /// original (its offset from 0), when it does: the pieces known to be
    /// bad then go ahead. None for a sink that takes the data in order only.
    platform::File* file = nullptr;
    std::string name;  ///< names the file in a fault
};

/// Passes `series` (its manifest found) in order, giving the data to `sink`
/// (none: it is only checked and hashed). The passes end at the first that
/// does not end Done.
OrderedReport run_in_order(RecoverySeries& series, PassSink* sink, RecoveryRows rows,
                           const PassOptions& options, const OrderedOutput& output = {});

}  // namespace tandrel::pieces
