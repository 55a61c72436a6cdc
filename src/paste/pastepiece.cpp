#include "paste/pastepiece.h"

#include "dialogue/halt.h"
#include "pieces/pieceapp.h"
#include "pieces/pieceheader.h"
#include "platform/console/console.h"
#include "util/probes.h"

namespace tandrel::paste {

using namespace tandrel::dialogue;
using namespace tandrel::pieces;
using namespace tandrel::util;
using namespace tandrel::platform;

void pastepiece(const PasteState& state) {
    // One size query serves the line and the copy: each query resolves the
    // piece's name and reads its directory entry again.
    const std::int64_t piecesize = fnamesize(state.piecepath);
    con_write("Pasting of ");
    con_writenum(piecesize - HeaderSize);
    con_write(" bytes in ");
    con_write(state.rebuiltpath);
    con_writeln(" ...");
    const PieceAppResult result =
        pieceapp(state.piecepath, HeaderSize + 1, piecesize, state.rebuiltpath, con_status);
    if (result.end == AppendEnd::BeyondSource) {
        pieceapp_stop();
    }
    check(result.fault);
}

void readheader(std::string_view path) {
    check(pieces::readheader(path, PieceHeader));
}

}  // namespace tandrel::paste
