#pragma once
// The one series reader: which pieces of a name are there, what their files
// and headers say, and what keeps them from being a complete series. Both
// front ends read pieces with it and word what it finds in their own texts.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pieces/pieceheader.h"
#include "platform/files/files.h"

namespace tandrel::pieces {

/// What a file is as a piece.
enum class PieceState {
    Sound,       ///< a regular file that begins with a whole piece header
    Missing,     ///< there is no file of that name
    Unreadable,  ///< it could not be opened or read: see the entry's error
    NotRegular,  ///< a directory, a device or a pipe: never opened for reading
    Truncated,   ///< shorter than a header, its bytes the start of one
    Foreign,     ///< its first bytes are not the header of a piece
};

/// One piece of a series as it was found.
struct PieceEntry {
    int number = 0;
    std::string name;  ///< its file name: the series' name part and the suffix
    std::string path;  ///< where it was looked for
    PieceState state = PieceState::Missing;
    int error = 0;  ///< the host's error number of an unreadable piece
    std::int64_t file_size = 0;
    PieceHeaderRecord header;  ///< as read, for a sound piece
    bool last = false;         ///< a sound piece whose header flags it the last
    platform::FileInfo info;   ///< the file's identity, for a piece that is there

    bool sound() const { return state == PieceState::Sound; }
    bool present() const { return state != PieceState::Missing; }
    /// The piece's data bytes: its file less the header.
    std::int64_t data() const;
};

/// What the file at `path` is as piece `number` named `name`. Never blocks on
/// a pipe: only a regular file is read.
PieceEntry read_piece(std::string path, std::string name, int number);

/// The pieces of one name in one directory.
struct Series {
    std::string dir;
    std::string base;
    std::vector<PieceEntry> pieces;  ///< numbers 1 to 99, there or not
    int last = 0;                    ///< the first sound piece flagged last, 0 when none is
    int highest = 0;                 ///< the highest number there, 0 when none is
    /// The pieces a paste reads: 1 to the last, or to the highest when none is last.
    int end() const { return last > 0 ? last : highest; }
    /// Piece `n` (1 to 99).
    const PieceEntry& piece(int n) const;
    /// The data bytes of pieces 1 to the last.
    std::int64_t data() const;
};

/// Reads the pieces `base`.pr1 ... `base`.p99 in the host directory `dir`.
Series read_series(const std::string& dir, const std::string& base);

/// What keeps a series from being pasted.
enum class Problem {
    Unsound,      ///< a piece up to the end is missing or not a sound piece
    NoLast,       ///< none up to the highest is flagged last: the next one is missing
    NotLastAt99,  ///< piece 99 is not flagged last, and a series ends there
    BeyondLast,   ///< a piece after the one flagged last
};

/// A problem and the number of the piece it concerns.
struct SeriesProblem {
    Problem problem = Problem::Unsound;
    int number = 0;
};

/// Whether the pieces after the last one count as a problem.
enum class Beyond { Ignore, Report };

/// The problems of the series, in the order of the pieces they concern.
std::vector<SeriesProblem> series_problems(const Series& series, Beyond beyond);

/// The directory and the name part of a series that a command names.
struct SeriesName {
    std::string dir;
    std::string base;
};

/// The series a name given for it stands for: a piece file ("film.pr3": the
/// series "film"), else the name itself when pieces of it are there
/// ("film"), else the name without its last extension when pieces of that
/// are there (the original "film.mkv", or "film.sha256"), else the name as
/// given.
SeriesName find_series(std::string_view named);
/// The name part of the series that `named` stands for when its pieces may
/// be in any of `dirs`, found as find_series finds it in one directory.
std::string find_series_in(std::string_view named, std::span<const std::string> dirs);

}  // namespace tandrel::pieces
