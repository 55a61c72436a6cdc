#pragma once
// A series of piece files on the host: which numbers are there, what their
// headers say, and what keeps the series from being complete.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/files.h"

namespace tandrel::cli {

struct PieceFile {
    int number = 0;
    std::string name;      ///< the file name: base and suffix
    std::string path;      ///< in the series' directory
    bool present = false;  ///< a file of that name is there
    int error = 0;         ///< why it could not be read, 0 when it could
    bool regular = false;
    std::int64_t filesize = 0;
    bool whole = false;  ///< at least a header long
    bool magic = false;  ///< its header begins with the magic (as far as a short file goes)
    bool last = false;   ///< LastPiece is 1
    platform::FileInfo info;
    /// A piece that can be pasted: read, a regular file, a header with the magic.
    bool sound() const { return present && error == 0 && regular && whole && magic; }
    std::int64_t data() const;
};

struct Series {
    std::string dir;
    std::string base;
    std::vector<PieceFile> pieces;  ///< numbers 1 to 99, present or not
    int last = 0;                   ///< the first sound piece flagged last, 0 when none
    int highest = 0;                ///< the highest number present
    /// The pieces a paste reads: 1 to `last`, or to `highest` when none is last.
    int end() const { return last > 0 ? last : highest; }
};

/// A problem of the series: the file it concerns and what is wrong.
struct SeriesProblem {
    std::string path;
    std::string reason;
};

/// Reads the headers of the pieces `base`.pr1 ... `base`.p99 in `dir`.
Series scanseries(const std::string& dir, const std::string& base);
/// The piece `n` of a series (1 to 99).
const PieceFile& piece(const Series& series, int n);
/// What keeps the series from being pasted: a missing number, a piece that
/// cannot be read, is shorter than a header or is not a piece; no piece
/// flagged last. With `beyond`, also the pieces after the last one.
std::vector<SeriesProblem> seriesproblems(const Series& series, bool beyond);
/// Writes the problems as messages.
void reportproblems(const std::vector<SeriesProblem>& problems);

}  // namespace tandrel::cli
