#include "paste/pastepiece.h"

#include "pieces/pieceapp.h"
#include "pieces/pieceheader.h"
#include "platform/platform.h"
#include "util/probes.h"

void pastepiece(const PasteState& state) {
    con_write("Pasting of ");
    con_writenum(fnamesize(state.piecepath) - HeaderSize);
    con_write(" bytes in ");
    con_write(state.rebuiltpath);
    con_writeln(" ...");
    pieceapp(state.piecepath, HeaderSize + 1, fnamesize(state.piecepath), state.rebuiltpath);
}
