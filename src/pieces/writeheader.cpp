#include "pieces/writeheader.h"

#include "pieces/pieceheader.h"
#include "platform/dos/dos.h"
#include "platform/program/program.h"

namespace tandrel::pieces {

using namespace tandrel::platform;

void writeheader(std::string_view path) {
    DosFile f;
    iocheck(file_rewrite(f, path, static_cast<int>(sizeof(PieceHeaderRecord))), "rewrite", path);
    iocheck(file_writerec(f, &PieceHeader), "write", path);
    iocheck(file_close(f), "close", path);
}

}  // namespace tandrel::pieces
