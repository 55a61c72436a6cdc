#pragma once
// The pieces of one name spread over several directories, as a cut that
// filled them left them: each number is taken from the first directory
// that holds a sound piece of it (else the first that holds a file of it),
// whatever the order the directories come in.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "pieces/checksumload.h"
#include "pieces/series.h"

namespace tandrel::pieces {

/// A piece number held by more than one directory.
struct HeldTwice {
    int number = 0;
    std::size_t taken = 0;  ///< the directory it was taken from
    std::size_t also = 0;   ///< another one that holds it
};

struct SpreadSeries {
    /// The pieces, each with its path where it was found, a piece found
    /// nowhere with its name for its path (the series' directory is the
    /// first one given).
    Series series;
    /// For pieces 1 to 99: the directory each was taken from, `NotFound` for none.
    std::vector<std::size_t> found_in;
    std::vector<HeldTwice> twice;
    static constexpr std::size_t NotFound = static_cast<std::size_t>(-1);
};

/// Reads the pieces `base`.pr1 ... `base`.p99 in each of `dirs`.
SpreadSeries read_spread_series(std::span<const std::string> dirs, const std::string& base);

/// The checksum file `base`.sha256 of the first of `dirs` that holds one.
LoadedSums load_spread_checksums(std::span<const std::string> dirs, const std::string& base);

}  // namespace tandrel::pieces
