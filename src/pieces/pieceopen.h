#pragma once
// Opening again a piece that the series reader found, to read its data: it
// is read only while it is still the file that was found, with its header,
// its size and its time of last change.

#include "pieces/series.h"
#include "platform/files/files.h"

namespace tandrel::pieces {

/// What a piece is when it is opened again.
enum class Reopen {
    Same,     ///< the file that was found, as it was found
    Changed,  ///< another file, or the file changed, since it was found
    Failed,   ///< it could not be opened or read: see `error`
};

struct ReopenedPiece {
    Reopen state = Reopen::Failed;
    platform::FileHandle file;  ///< open for reading when Same
    platform::FileInfo info;    ///< the open file's facts
    int error = 0;              ///< the host's error number when Failed
};

/// Opens the sound piece `piece` again and compares it with what was found.
ReopenedPiece reopen_piece(const PieceEntry& piece);
/// True while the piece's name still leads to the open file `f` and the file
/// has the size and the time of last change that were found.
bool still_found(const PieceEntry& piece, const platform::File& f);

}  // namespace tandrel::pieces
