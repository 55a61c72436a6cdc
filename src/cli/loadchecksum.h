#pragma once

#include <string>

#include "cli/series.h"
#include "pieces/checksumfile.h"

namespace tandrel::cli {

enum class SumsFound { None, Loaded, Bad };

/// Reads the checksum file beside the series into `sums` when there is one;
/// `path` is its path. Bad after a reported failure (unreadable, malformed).
SumsFound loadchecksum(const Series& series, pieces::ChecksumFile& sums, std::string& path,
                       platform::FileInfo& info);

}  // namespace tandrel::cli
