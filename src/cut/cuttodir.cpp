#include "cut/cuttodir.h"

#include <string>

#include "cut/askdestination.h"
#include "cut/checkfreespace.h"
#include "cut/nextpiece.h"
#include "cut/writepiece.h"
#include "dialogue/dialogue.h"
#include "pieces/pieceheader.h"
#include "pieces/piecesuffix.h"
#include "platform/platform.h"
#include "util/sourceparts.h"

namespace {

/// Pieces 1, 2 ... of `piecesize` bytes into `destination` until the source's
/// last byte is written; only the last piece has LastPiece = 1.
void writepieces(std::string_view destination, std::string_view sourcepath, std::int64_t sourcesize,
                 std::int64_t piecesize) {
    std::int64_t firstbyte = 1;
    std::int64_t remaining = sourcesize;
    for (int n = 1;; ++n) {
        const std::int64_t piecelength = nextpiece(piecesize, remaining);
        const std::int64_t lastbyte = firstbyte + piecelength - 1;
        writepiece(std::string(destination) + "\\" + SourceName + piecesuffix(n), sourcepath,
                   firstbyte, lastbyte);
        remaining -= piecelength;
        if (lastbyte == sourcesize) {
            return;
        }
        firstbyte = lastbyte + 1;
        stilltogo(remaining);
    }
}

}  // namespace

void cuttodir(std::string_view sourcepath, std::int64_t sourcesize, std::int64_t piecesize) {
    const std::string destination = askdestination();
    if (destination.empty()) {
        return;
    }
    checkfreespace(destination, sourcesize);
    prepareheader();
    con_writeln();
    con_write("Piece number: ");
    con_writenum(1);
    con_writeln();
    writepieces(destination, sourcepath, sourcesize, piecesize);
    tick();
    con_writeln("Successfull end of cutting...");
    con_writeln();
}
