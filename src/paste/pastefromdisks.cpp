#include "paste/pastefromdisks.h"

#include "dialogue/dialogue.h"
#include "paste/abortpaste.h"
#include "paste/askbigname.h"
#include "paste/askdestdir.h"
#include "paste/pastepiece.h"
#include "paste/pastesuccess.h"
#include "paste/piecepath.h"
#include "paste/piecepresent.h"
#include "paste/preparetarget.h"
#include "pieces/pieceheader.h"
#include "platform/console/console.h"
#include "util/pathtext.h"

namespace tandrel::paste {

using namespace tandrel::pieces;
using namespace tandrel::util;
using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

/// Asks for disk DiskNumber until its piece can be opened; false on ESC at
/// the first disk (ESC at a later disk is the abnormal end).
bool askdisk(PasteState& state) {
    const std::string root = std::string(1, DriveLetter) + ":\\";
    for (;;) {
        tick();
        con_writeln("Insert disk n\xF8 " + numstr(DiskNumber) +
                    " (<<ESC = STOP>>) in the disk drive and <<ENTER>>");
        if (con_readkey() == KeyEsc) {
            if (DiskNumber > 1) {
                abortpaste(state);
            }
            return false;
        }
        state.piecepath = piecepath(root, DiskNumber);
        if (piecepresent(state.piecepath, DiskNumber)) {
            return true;
        }
        errorline("ERROR: Probably wrong disk n\xF8.");
    }
}

/// A foreign file on the disk: the messages, ENTER, and the abnormal end once
/// something has been pasted. Returns only for the first disk.
void refusedisk(const PasteState& state) {
    doublebeep();
    con_writeln("Fatal error: no valid tandrelx-file!");
    con_writeln("Process will be terminated!");
    con_writeln("Press <<Enter>>");
    con_readline();
    if (DiskNumber > 1) {
        abortpaste(state);
    }
}

/// Reads the piece of the next disk into the rebuilt file; false when the
/// user stopped at the first disk or its file was refused.
bool pastenextdisk(PasteState& state) {
    ++DiskNumber;
    if (!askdisk(state)) {
        return false;
    }
    readheader(state.piecepath);
    if (!validmagic()) {
        refusedisk(state);
        return false;
    }
    pastepiece(state);
    return true;
}

}  // namespace

void pastefromdisks(PasteState& state) {
    DiskNumber = 0;
    askdrive();
    askbigname(state);
    con_writeln();
    if (state.stop) {
        return;
    }
    askdestdir(state);
    if (state.stop) {
        return;
    }
    preparetarget(state, std::string(1, DriveLetter) + ":\\");
    if (state.stop) {
        return;
    }
    for (;;) {
        if (!pastenextdisk(state)) {
            return;
        }
        if (PieceHeader.LastPiece == 1) {
            pastesuccess();
            return;
        }
    }
}

}  // namespace tandrel::paste
