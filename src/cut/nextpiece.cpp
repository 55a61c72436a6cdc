/*
 * Splits off the length of the next piece from what remains of the source, and reports the rest.
 */
#include "cut/nextpiece.h"

#include "pieces/pieceheader.h"
#include "platform/console/console.h"

namespace tandrel::cut {

using namespace tandrel::pieces;
using namespace tandrel::platform;

std::int64_t nextpiece(std::int64_t limit, std::int64_t remaining) {
    // Equality counts as last: 1000 remaining with a limit of 1000 leaves nothing for another
    // piece. LastPiece is only set here, never cleared.
    if (limit >= remaining) {
        PieceHeader.LastPiece = 1;
        return remaining;
    }
    return limit;
}

void stilltogo(std::int64_t remaining) {
    con_write("Still to go: ");
    con_writenum(remaining);
    con_writeln(" bytes.");
}

}  // namespace tandrel::cut
