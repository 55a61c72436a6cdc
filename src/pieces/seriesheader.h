#pragma once

#include "pieces/pieceheader.h"

namespace tandrel::pieces {

/// The header a cut writes into a piece: Magic "TANDRELX", Version "3.0 ",
/// LastPiece 1 for the last piece of the series and 0 for the others.
PieceHeaderRecord seriesheader(bool last);
/// True when the header's Magic is exactly "TANDRELX" (length 8, case counts).
bool hasmagic(const PieceHeaderRecord& header);

}  // namespace tandrel::pieces
