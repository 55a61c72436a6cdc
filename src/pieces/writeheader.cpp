/*
 * Makes a file that holds the header record alone. Create, write and close are each checked, so a
 * failure at one step prevents the next.
 */
#include "pieces/writeheader.h"

#include "pieces/pieceheader.h"
#include "platform/dos/dos.h"
#include "platform/program/program.h"

namespace tandrel::pieces {

using namespace tandrel::platform;

void writeheader(std::string_view path) {
    DosFile f;
    iocheck(dos_create(f, path, static_cast<int>(sizeof(PieceHeaderRecord))), "rewrite", path);
    iocheck(dos_writerecord(f, &PieceHeader), "write", path);
    iocheck(dos_close(f), "close", path);
}

}  // namespace tandrel::pieces
