#pragma once
// Opening again a piece that the series reader found, to read its data: it
// is read only while it is still the file that was found, with its header.

#include "pieces/series.h"
#include "platform/files/files.h"

namespace tandrel::pieces {

/// What a piece is when it is opened again.
enum class Reopen {
    Same,     ///< the file that was found, with the header that was read
    Changed,  ///< another file, or another header, since it was found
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

}  // namespace tandrel::pieces
