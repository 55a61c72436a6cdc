#pragma once
// What a paste on the command line is to do, settled before anything is
// written: the pieces it reads, in their order, each with its file and the
// hash its checksum file lists, and where the rebuilt file goes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cli/cliargs.h"
#include "pieces/checksumload.h"
#include "pieces/recoveryseries.h"
#include "pieces/series.h"
#include "pieces/serieslock.h"

namespace tandrel::cli {

/// One piece the paste reads: the file the series reader found and the hash
/// its checksum file lists for it (empty without a checksum file).
struct PasteRead {
    pieces::PieceEntry piece;
    std::string listed;
};

/// Where the rebuilt file goes.
enum class Destination { File, StandardOutput };

struct PastePlan {
    /// Held from the first look at the series to the end of the paste,
    /// where the series' directory takes a lock file.
    pieces::SeriesLock lock;
    /// The locks of a paste --from, one in each directory.
    std::vector<std::unique_ptr<pieces::SeriesLock>> spread_locks;
    pieces::Series series;
    std::vector<PasteRead> reads;  ///< in the order their data is pasted
    pieces::LoadedSums sums;       ///< Loaded, or None when there is no checksum file
    std::int64_t total = 0;        ///< data bytes of every piece read
    Destination destination = Destination::File;
    std::string output;  ///< the rebuilt file's path
    /// Yes when OUTPUT exists and -f replaces it once the paste is complete.
    platform::Replace replace = platform::Replace::No;
    /// The series' recovery pieces and manifest, when they are there: the
    /// paste then checks every block and rebuilds what is missing or damaged.
    std::unique_ptr<pieces::RecoverySeries> recovery;

    bool checked() const { return sums.state == pieces::SumsState::Loaded; }
};

/// Checks the series (and its checksum file), then the output. False after
/// reporting; `exit_code` then says whether it was a failure or a usage error.
bool plan_paste(const CliArgs& args, PastePlan& plan, int& exit_code);

}  // namespace tandrel::cli
