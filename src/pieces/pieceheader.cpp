/*
 * Builds the header record for a piece and checks the magic of one, testing the stored length as
 * well as the characters.
 */
#include "pieces/pieceheader.h"

namespace tandrel::pieces {

PieceHeaderRecord PieceHeader;
std::uint8_t HeaderSize = 0;

PieceHeaderRecord piece_header(Last last) {
    PieceHeaderRecord header;
    header.Magic.assign(PieceMagic);
    header.Version.assign(VersionText);
    header.LastPiece = last == Last::Yes ? 1 : 0;
    return header;
}

bool has_magic(const PieceHeaderRecord& header) {
    return header.Magic.length == PieceMagic.size() && header.Magic.view() == PieceMagic;
}

}  // namespace tandrel::pieces
