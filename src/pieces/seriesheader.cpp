/*
 * Fills a piece header with the magic, version and last flag, and tells a header by its magic
 * alone, whatever its version.
 */
#include "pieces/seriesheader.h"

namespace tandrel::pieces {

PieceHeaderRecord seriesheader(bool last) {
    PieceHeaderRecord header;
    header.Magic.assign(PieceMagic);
    header.Version.assign(VersionText);
    header.LastPiece = last ? 1 : 0;
    return header;
}

bool hasmagic(const PieceHeaderRecord& header) {
    return header.Magic.length == PieceMagic.size() && header.Magic.view() == PieceMagic;
}

}  // namespace tandrel::pieces
