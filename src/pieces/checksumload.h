#pragma once
// Finding and reading the checksum file beside a series.

#include <string>

#include "pieces/checksumfile.h"
#include "pieces/series.h"

namespace tandrel::pieces {

/// What was found beside a series.
enum class SumsState {
    None,        ///< no checksum file
    Loaded,      ///< read and parsed
    Unreadable,  ///< it could not be opened or read: see `error`
    NotSums,     ///< not a regular file, or far larger than one
    Malformed,   ///< a line that is not a checksum line: see `problem`
};

struct LoadedSums {
    SumsState state = SumsState::None;
    ChecksumFile sums;
    std::string path;  ///< where it was looked for
    platform::FileInfo info;
    int error = 0;
    std::string problem;  ///< the line and what is wrong with it
};

/// Reads `base`.sha256 in the series' directory when there is one.
LoadedSums load_checksums(const Series& series);
/// Reads the checksum file at `path` when there is one.
LoadedSums load_checksum_file(const std::string& path);

}  // namespace tandrel::pieces
