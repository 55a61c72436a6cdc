/*
 * Fills the shared PieceHeader from a file opened with the header's size as its record size, so
 * that one record read takes it whole.
 */
#include "pieces/readheader.h"

#include "pieces/pieceheader.h"
#include "platform/dos/dos.h"
#include "platform/program/program.h"

namespace tandrel::pieces {

using namespace tandrel::platform;

void readheader(std::string_view path) {
    DosFile f;
    iocheck(dos_open_read(f, path, static_cast<int>(sizeof(PieceHeaderRecord))), "reset", path);
    iocheck(dos_readrecord(f, &PieceHeader), "read", path);
    iocheck(dos_close(f), "close", path);
}

}  // namespace tandrel::pieces
