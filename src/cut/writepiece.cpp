#include "cut/writepiece.h"

#include <string>

#include "cut/cutentry.h"
#include "dialogue/dialogue.h"
#include "dialogue/halt.h"
#include "pieces/pieceapp.h"
#include "pieces/pieceheader.h"
#include "platform/console/console.h"
#include "util/probes.h"

namespace tandrel::cut {

using namespace tandrel::pieces;
using namespace tandrel::util;
using namespace tandrel::dialogue;
using namespace tandrel::platform;

Step write_piece(std::string_view piecename, HeldSource& source, std::int64_t firstbyte,
                 std::int64_t lastbyte, Last last) {
    con_writeln(piecename);
    if (!source_held(source) || !not_the_source(source, piecename)) {
        return Step::Stopped;
    }
    if (fileexists(piecename)) {
        con_writeln("The file " + std::string(piecename) + " exists already.");
        proceedyn("If you proceed then this file will likely to be overwritten!!");
    }
    PieceHeader.LastPiece = last == Last::Yes ? 1 : 0;
    con_writeln("Creating header...");
    check(writeheader(piecename, PieceHeader));
    con_write("Copying ");
    con_writenum(lastbyte - firstbyte + 1);
    con_writeln(" bytes...");
    const PieceAppResult result =
        pieceapp_from(*source.file, SourcePath, firstbyte, lastbyte, piecename, con_status);
    if (result.end == AppendEnd::BeyondSource) {
        pieceapp_stop();
    }
    check(result.fault);
    if (last == Last::No) {
        return Step::Done;
    }
    // The last piece says it ends the series only once all its data is on
    // the medium, so that a cut broken off in it leaves no false last piece,
    // and only while the source is as it was when the cut began, so that
    // pieces of a file that changed meanwhile are never taken for it.
    if (!source_unchanged(source, lastbyte)) {
        return Step::Stopped;
    }
    check(flag_last(piecename));
    return Step::Done;
}

void still_to_go(std::int64_t remaining) {
    con_write("Still to go: ");
    con_writenum(remaining);
    con_writeln(" bytes.");
}

}  // namespace tandrel::cut
