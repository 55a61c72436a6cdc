#include "cut/cuttodir.h"

#include <algorithm>
#include <string>

#include "cut/askdestination.h"
#include "cut/guardpiece.h"
#include "cut/nextpiece.h"
#include "cut/writepiece.h"
#include "dialogue/dialogue.h"
#include "pieces/pieceheader.h"
#include "pieces/piecesuffix.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/drives/drives.h"
#include "platform/program/program.h"
#include "util/checkfreespace.h"
#include "util/pathfits.h"
#include "util/pathtext.h"
#include "util/sourceparts.h"

namespace tandrel::cut {

using namespace tandrel::pieces;
using namespace tandrel::util;
using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

std::string piecename(std::string_view destination, int n) {
    return joindir(destination, SourceName + piecesuffix(n));
}

/// Every one of the `count` piece names fits the path limit and none of them
/// is the source itself; otherwise the refusal, before anything is written.
bool namesallowed(std::string_view destination, const HeldSource& source, std::int64_t count) {
    for (int n = 1; n <= count; ++n) {
        const std::string name = piecename(destination, n);
        if (!pathfits(name) || !notthesource(source, name)) {
            return false;
        }
    }
    return true;
}

/// The largest piece, its header included, is no larger than the largest
/// file the destination's drive holds; otherwise the refusal.
bool piecesizefits(std::string_view destination, std::int64_t largestpiece) {
    const int drive = destination.empty() ? 0 : drivenum(destination.front());
    const std::int64_t largestfile = dos_maxfilesize(drive);
    const std::int64_t bytes = largestpiece + HeaderSize;
    if (largestfile < 0 || bytes <= largestfile) {
        return true;
    }
    errorline("Error: pieces of " + numstr(bytes) + " bytes (header included) do not fit there!");
    con_writeln("The largest file there holds " + numstr(largestfile) +
                " bytes; choose more or smaller pieces.");
    con_writeln("Press <<ENTER>>");
    con_readline();
    return false;
}

/// Pieces 1, 2 ... of `piecesize` bytes into `destination` until the source's
/// last byte is written; only the last piece has LastPiece = 1. False when
/// the cut stopped before its end.
bool writepieces(std::string_view destination, HeldSource& source, std::int64_t sourcesize,
                 std::int64_t piecesize) {
    std::int64_t firstbyte = 1;
    std::int64_t remaining = sourcesize;
    for (int n = 1;; ++n) {
        const std::int64_t piecelength = nextpiece(piecesize, remaining);
        const std::int64_t lastbyte = firstbyte + piecelength - 1;
        if (!writepiece(piecename(destination, n), source, firstbyte, lastbyte)) {
            return false;
        }
        remaining -= piecelength;
        if (lastbyte == sourcesize) {
            return true;
        }
        firstbyte = lastbyte + 1;
        stilltogo(remaining);
    }
}

}  // namespace

void cuttodir(HeldSource& source, std::int64_t sourcesize, std::int64_t piecesize) {
    const std::string destination = askdestination();
    if (destination.empty()) {
        return;
    }
    const std::int64_t count = sourcesize / piecesize + (sourcesize % piecesize > 0 ? 1 : 0);
    if (!namesallowed(destination, source, count) ||
        !piecesizefits(destination, std::min(piecesize, sourcesize))) {
        return;
    }
    if (!checkfreespace(destination, sourcesize)) {
        program_halt(0);
    }
    prepareheader();
    con_writeln();
    con_write("Piece number: ");
    con_writenum(1);
    con_writeln();
    if (!writepieces(destination, source, sourcesize, piecesize)) {
        return;
    }
    tick();
    con_writeln("Successfull end of cutting...");
    con_writeln();
}

}  // namespace tandrel::cut
