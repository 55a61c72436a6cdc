#include "paste/pastefromdir.h"

#include "browser/choose.h"
#include "dialogue/dialogue.h"
#include "paste/pasteend.h"
#include "paste/pasteprompts.h"
#include "paste/pasteread.h"
#include "paste/pasteroom.h"
#include "pieces/pieceheader.h"
#include "platform/console/console.h"
#include "util/completepath.h"
#include "util/pathtext.h"
#include "util/probes.h"

namespace tandrel::paste {

using namespace tandrel::browser;
using namespace tandrel::pieces;
using namespace tandrel::util;
using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

/// Asks for the directory that holds the pieces until an existing one is
/// given; the empty text when the user cancelled.
std::string ask_source_dir() {
    for (;;) {
        title("Choose way of input of source directory (LOCATION of CUT FILES)");
        std::string answer = complete_path(choosedir(""));
        if (answer.empty()) {
            con_write("No source directory given, exit...");
            return answer;
        }
        if (isdir(answer)) {
            return answer;
        }
        beep();
        con_writeln("Dir does not exist! Retry...");
    }
}

/// Asks whether the rebuilt file goes into the source directory; on "n" the
/// destination dialogue chooses it (and may set the stop flag).
void destination_question(PasteState& state, const std::string& sourcedir) {
    con_writeln("May the copy of the big file be put in given source directory...");
    con_writeln("... " + sourcedir + " (+check if enough space)? (Y/n) ");
    const int key = con_readkey();
    echo_key(key);
    con_writeln();
    if (key == 'N' || key == 'n') {
        askdestdir(state);
    } else {
        state.destdir = sourcedir;
    }
}

/// A missing or foreign piece: the messages, ENTER, and the abnormal end
/// once something has been pasted. Returns only for the first piece.
void refuse_piece(PasteState& state, std::string_view reason, std::string_view hint) {
    doublebeep();
    con_writeln("Fatal error: " + state.piecepath.str() + std::string(reason));
    con_writeln(hint);
    refused(state);
}

/// Reads piece n of `place` into the rebuilt file, checked against the lists
/// in the directory (loaded at the first piece); false when it was refused.
bool paste_numbered(PasteState& state, std::string_view place, int n, PieceLists& lists) {
    state.piecepath = piece_path(place, n);
    PieceEntry piece;
    switch (readheader(state, n, piece)) {
        case PieceVerdict::Missing:
            refuse_piece(state, " is missing!", "Probably wrong source directory given...");
            return false;
        case PieceVerdict::Foreign:
            refuse_piece(state, " invalid tandrelx-file!",
                         "File probably changed somehow or was not made with Tandrel...");
            return false;
        case PieceVerdict::Accepted:
            break;
    }
    if (n == 1) {
        lists = load_lists(place, piece);
    }
    const PieceCheck check = pastepiece(state, piece, lists);
    if (check.outcome != PieceOutcome::Pasted) {
        refuse_checked(state, check);
        return false;
    }
    return true;
}

}  // namespace

void pastefromdir(PasteState& state) {
    const std::string sourcedir = ask_source_dir();
    if (sourcedir.empty()) {
        return;
    }
    askbigname(state);
    if (state.stop) {
        return;
    }
    destination_question(state, sourcedir);
    if (state.stop) {
        return;
    }
    const std::string place = join_dir(sourcedir, "");
    preparetarget(state, place, PiecePlace::Directory);
    if (state.stop) {
        return;
    }
    check_room(state, place);
    PieceLists lists;
    for (int n = 1;; ++n) {
        if (!paste_numbered(state, place, n, lists)) {
            return;
        }
        if (PieceHeader.LastPiece == 1) {
            paste_success(state);
            return;
        }
    }
}

}  // namespace tandrel::paste
