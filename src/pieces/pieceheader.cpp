#include "pieces/pieceheader.h"

namespace tandrel::pieces {

PieceHeaderRecord PieceHeader;
std::uint8_t HeaderSize = 0;

bool validmagic() {
    return PieceHeader.Magic.length == PieceMagic.size() && PieceHeader.Magic.view() == PieceMagic;
}

}  // namespace tandrel::pieces
