#include "paste/pastefromdir.h"

#include "browser/choose.h"
#include "dialogue/dialogue.h"
#include "paste/abortpaste.h"
#include "paste/askbigname.h"
#include "paste/askdestdir.h"
#include "paste/checklargestfile.h"
#include "paste/pastepiece.h"
#include "paste/pastesuccess.h"
#include "paste/piecepath.h"
#include "paste/piecepresent.h"
#include "paste/preparetarget.h"
#include "paste/seriesdata.h"
#include "pieces/pieceheader.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/program/program.h"
#include "util/checkfreespace.h"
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
std::string asksourcedir() {
    for (;;) {
        title("Choose way of input of source directory (LOCATION of CUT FILES)");
        std::string answer = completepath(choosedir(""));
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
void destinationquestion(PasteState& state, const std::string& sourcedir) {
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

/// The destination as the size checks take it, beginning with its
/// drive letter: a path without one lies on the current drive.
std::string withdrive(const std::string& dir) {
    return dir.size() >= 2 && dir[1] == ':' ? dir : dos_getdir(0);
}

/// A missing or foreign piece n: the messages, ENTER, and the abnormal end
/// once something has been pasted. Returns only for the first piece.
void refusepiece(const PasteState& state, int n, std::string_view reason, std::string_view hint) {
    doublebeep();
    con_writeln("Fatal error: " + state.piecepath.str() + std::string(reason));
    con_writeln(hint);
    con_writeln("Process will be terminated!");
    con_writeln("Press <<Enter>>");
    con_readline();
    if (n > 1) {
        abortpaste(state);
    }
}

/// Reads piece n into the rebuilt file; false when it was refused.
bool pastenumbered(PasteState& state, const std::string& sourcedir, int n) {
    state.piecepath = piecepath(joindir(sourcedir, ""), n);
    if (!piecepresent(state.piecepath, n)) {
        refusepiece(state, n, " is missing!", "Probably wrong source directory given...");
        return false;
    }
    readheader(state.piecepath);
    if (!validmagic()) {
        refusepiece(state, n, " invalid tandrelx-file!",
                    "File probably changed somehow or was not made with Tandrel...");
        return false;
    }
    pastepiece(state);
    return true;
}

}  // namespace

void pastefromdir(PasteState& state) {
    const std::string sourcedir = asksourcedir();
    if (sourcedir.empty()) {
        return;
    }
    askbigname(state);
    if (state.stop) {
        return;
    }
    destinationquestion(state, sourcedir);
    if (state.stop) {
        return;
    }
    preparetarget(state, joindir(sourcedir, ""));
    if (state.stop) {
        return;
    }
    // The rebuilt file is created only where all of its data fits, in one file
    // and in the free space.
    const std::string destination = withdrive(state.destdir);
    const std::int64_t bigsize = seriesdata(joindir(sourcedir, ""));
    checklargestfile(destination, bigsize);
    if (!checkfreespace(destination, bigsize)) {
        program_halt(0);
    }
    for (int n = 1;; ++n) {
        if (!pastenumbered(state, sourcedir, n)) {
            return;
        }
        if (PieceHeader.LastPiece == 1) {
            pastesuccess();
            return;
        }
    }
}

}  // namespace tandrel::paste
