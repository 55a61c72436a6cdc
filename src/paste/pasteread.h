#pragma once
// One piece of a paste: found and read with the series reader, worded as
// the dialogue words it, checked against the lists of digests beside it and
// appended to the rebuilt file.

#include <string>
#include <string_view>

#include "paste/pastestate.h"
#include "pieces/piecesums.h"
#include "pieces/series.h"

namespace tandrel::paste {

/// The path of piece `n` in `place` (a directory with its closing backslash,
/// or a drive root such as "A:\"): SourceName and the piece suffix, cut to 79
/// characters. A number past 99 has no piece name; it is shown as ".p" and
/// the number, and no piece is ever found under it.
std::string piece_path(std::string_view place, int n);

/// Piece `n` at the DOS path as the series reader finds it, under the name
/// its directory stores it by; Missing for a number past 99 and for a path
/// that leads nowhere.
pieces::PieceEntry find_piece(std::string_view path, int n);

/// What the dialogue makes of the file at the piece path.
enum class PieceVerdict {
    Accepted,  ///< a piece: PieceHeader holds its header
    Missing,   ///< nothing that opens for reading as a file (a directory, a pipe ...)
    Foreign,   ///< its first 15 bytes are not a piece header
};

/// Reads piece `n` at the piece path into `piece` and its header into
/// PieceHeader. A file shorter than a header ends the program with the
/// run-time error report (a short read: error 100).
PieceVerdict readheader(PasteState& state, int n, pieces::PieceEntry& piece);

/// The lists of digests in the place a piece was read from (the source
/// directory, the disk in the drive), with the place's DOS text to name them.
struct PieceLists {
    pieces::ListedSums sums;
    std::string place;
};

/// The lists beside the accepted `piece` in `place`; one that is there but
/// cannot be used is named in a warning, and the pieces are pasted as if it
/// were not there.
PieceLists load_lists(std::string_view place, const pieces::PieceEntry& piece);

/// What became of an accepted piece.
enum class PieceOutcome {
    Pasted,      ///< its data is in the rebuilt file, as its lists say
    Changed,     ///< another file or another header since it was read: nothing pasted
    TheBigFile,  ///< it is the rebuilt file itself: nothing pasted
    Damaged,     ///< pasted, but its digest is not the one listed
    NotListed,   ///< pasted, but a list beside it does not name it
};

struct PieceCheck {
    PieceOutcome outcome = PieceOutcome::Pasted;
    std::string list;  ///< the DOS path of the list that refused it
};

/// Announces the accepted `piece` and appends its data to the rebuilt file
/// (made at the first piece, afterwards still the file its name leads to),
/// its digest worked out beside the copy and compared with `lists`. A
/// failed file operation ends the program with the run-time error report,
/// a piece that shrank with the copier's fatal stop.
PieceCheck pastepiece(PasteState& state, const pieces::PieceEntry& piece, const PieceLists& lists);

}  // namespace tandrel::paste
