#pragma once
// The header every piece of a series carries.

#include "pieces/pieceheader.h"

namespace tandrel::pieces {

/// Whether a piece is the last of its series.
enum class Last { No, Yes };

/// The header a cut writes into a piece: Magic "TANDRELX", Version "3.0 ",
/// LastPiece 1 for the last piece of the series and 0 for the others.
PieceHeaderRecord piece_header(Last last);
/// True when the header's Magic is exactly "TANDRELX" (length 8, case counts).
bool has_magic(const PieceHeaderRecord& header);

}  // namespace tandrel::pieces
