#include "paste/preparetarget.h"

#include <string>
#include <vector>

#include "dialogue/dialogue.h"
#include "dialogue/halt.h"
#include "paste/piecepath.h"
#include "paste/piecepresent.h"
#include "pieces/piecesuffix.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/program/program.h"
#include "util/pathfits.h"
#include "util/pathtext.h"
#include "util/probes.h"
#include "util/sourceparts.h"

namespace tandrel::paste {

using namespace tandrel::pieces;
using namespace tandrel::util;
using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

/// The user keeps the existing file: nothing has been written, the program ends.
[[noreturn]] void keptexisting(const PasteState& state) {
    beep();
    con_writeln("Move first (already existing) " + state.rebuiltpath.str() + "!!");
    con_writeln("<<ENTER>> to exit program...");
    con_readline();
    program_halt(0);
}

/// True when the rebuilt file `rebuilt` would be none of the pieces in
/// `place`; otherwise the refusal (a beep, the message, ENTER).
bool notapiece(const std::string& rebuilt, std::string_view place) {
    // By name: every piece name, those of later disks included, against the
    // rebuilt file's names in its directory, without looking any of them up.
    std::vector<std::string> names;
    for (int n = 1; n <= MaxPieces; ++n) {
        names.push_back(SourceName + piecesuffix(n));
    }
    bool clash = dos_namedas(rebuilt, place, names);
    // By device and inode (a link, another way to the same directory): the
    // pieces the paste reads, up to the first missing one. An absent
    // rebuilt file is none of them.
    if (!clash && fileexists(rebuilt)) {
        for (int n = 1; !clash && piecepresent(piecepath(place, n), n); ++n) {
            clash = dos_samefile(rebuilt, piecepath(place, n));
        }
    }
    if (clash) {
        errorline("Error: the big file " + rebuilt + " would be one of its own pieces!");
        con_writeln("Give the big file another name or another destination.");
        con_writeln("Press <<Enter>>");
        con_readline();
    }
    return !clash;
}

}  // namespace

void preparetarget(PasteState& state, std::string_view place) {
    const std::string rebuilt = joindir(state.destdir, state.bigname);
    splitpath(rebuilt, SourceDir, SourceName, SourceExt);
    // Piece names all have the length of the first one.
    const std::string firstpiece = std::string(place) + SourceName + ".pr1";
    if (!pathfits(rebuilt) || !pathfits(firstpiece) || !notapiece(rebuilt, place)) {
        state.stop = true;
        return;
    }
    state.rebuiltpath = rebuilt;
    bool clear = false;
    Fault failure;
    askdelete(state.rebuiltpath, clear, failure);
    check(failure);
    if (!clear) {
        keptexisting(state);
    }
}

}  // namespace tandrel::paste
