/*
 * Adds up the piece sizes less their headers, walking from piece 1 until a piece fails a test or
 * is flagged last.
 */
#include "paste/seriesdata.h"

#include <string>

#include "paste/pastepiece.h"
#include "paste/piecepath.h"
#include "paste/piecepresent.h"
#include "pieces/pieceheader.h"
#include "pieces/piecesuffix.h"
#include "util/probes.h"

namespace tandrel::paste {

using namespace tandrel::pieces;
using namespace tandrel::util;

std::int64_t seriesdata(std::string_view place) {
    std::int64_t total = 0;
    for (int n = 1; n <= MaxPieces; ++n) {
        const std::string piece = piecepath(place, n);
        // The -1 lets one comparison reject both an absent piece and one shorter than its header;
        // a piece of exactly HeaderSize passes and adds 0.
        const std::int64_t size = piecepresent(piece, n) ? fnamesize(piece) : -1;
        if (size < HeaderSize) {
            break;
        }
        readheader(piece);
        if (!validmagic()) {
            break;
        }
        total += size - HeaderSize;
        if (PieceHeader.LastPiece == 1) {
            break;
        }
    }
    return total;
}

}  // namespace tandrel::paste
