#include "pieces/pieceopen.h"

#include <cstring>

namespace tandrel::pieces {

ReopenedPiece reopen_piece(const PieceEntry& piece) {
    ReopenedPiece opened;
    PieceHeaderRecord header;
    std::int64_t got = 0;
    int err = platform::open_read(piece.path, opened.file);
    if (err == 0) {
        err = platform::file_info(*opened.file, opened.info);
    }
    if (err == 0 && opened.info.regular) {
        err = platform::read_at(*opened.file, 0, &header, sizeof header, got);
    }
    if (err != 0) {
        opened.error = err;
        opened.file.reset();
        return opened;
    }
    const bool same = platform::same_file(opened.info, piece.info) &&
                      got == static_cast<std::int64_t>(sizeof header) &&
                      std::memcmp(&header, &piece.header, sizeof header) == 0;
    opened.state = same ? Reopen::Same : Reopen::Changed;
    if (!same) {
        opened.file.reset();
    }
    return opened;
}

}  // namespace tandrel::pieces
