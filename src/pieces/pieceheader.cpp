#include "pieces/pieceheader.h"

namespace tandrel::pieces {

PieceHeaderRecord PieceHeader;
std::uint8_t HeaderSize = 0;

}  // namespace tandrel::pieces
