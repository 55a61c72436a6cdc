#include "paste/pastefromdisks.h"

#include "dialogue/dialogue.h"
#include "paste/pasteend.h"
#include "paste/pasteprompts.h"
#include "paste/pasteread.h"
#include "pieces/pieceheader.h"
#include "platform/console/console.h"
#include "util/pathtext.h"

namespace tandrel::paste {

using namespace tandrel::pieces;
using namespace tandrel::util;
using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

/// The root of the disk in the drive, as the piece paths begin.
std::string disk_root() {
    return std::string(1, DriveLetter) + ":\\";
}

/// A foreign file on the disk: the messages, ENTER, and the abnormal end once
/// something has been pasted. Returns only for the first disk.
void refuse_disk(PasteState& state) {
    doublebeep();
    con_writeln("Fatal error: no valid tandrelx-file!");
    refused(state);
}

/// Asks for disk DiskNumber until its piece is accepted; false on ESC at the
/// first disk (ESC at a later disk is the abnormal end) and after a foreign
/// file on the first disk.
bool ask_disk(PasteState& state, PieceEntry& piece) {
    for (;;) {
        // Keys typed while the last disk was read answer no prompt: each
        // disk is looked at only once the user has put it in.
        con_droptypeahead();
        tick();
        con_writeln("Insert disk n\xF8 " + numstr(DiskNumber) +
                    " (<<ESC = STOP>>) in the disk drive and <<ENTER>>");
        if (con_readkey() == KeyEsc) {
            if (DiskNumber > 1) {
                abortpaste(state);
            }
            return false;
        }
        state.piecepath = piece_path(disk_root(), DiskNumber);
        switch (readheader(state, DiskNumber, piece)) {
            case PieceVerdict::Accepted:
                return true;
            case PieceVerdict::Foreign:
                refuse_disk(state);
                return false;
            case PieceVerdict::Missing:
                errorline("ERROR: Probably wrong disk n\xF8.");
                break;
        }
    }
}

/// Reads the piece of the next disk into the rebuilt file, checked against
/// the lists on its disk; false when the user stopped at the first disk or
/// its file was refused.
bool paste_next_disk(PasteState& state) {
    ++DiskNumber;
    PieceEntry piece;
    if (!ask_disk(state, piece)) {
        return false;
    }
    const PieceCheck check = pastepiece(state, piece, load_lists(disk_root(), piece));
    if (check.outcome != PieceOutcome::Pasted) {
        refuse_checked(state, check);
        return false;
    }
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
    preparetarget(state, disk_root(), PiecePlace::DiskDrive);
    if (state.stop) {
        return;
    }
    for (;;) {
        if (!paste_next_disk(state)) {
            return;
        }
        if (PieceHeader.LastPiece == 1) {
            paste_success(state);
            return;
        }
    }
}

}  // namespace tandrel::paste
