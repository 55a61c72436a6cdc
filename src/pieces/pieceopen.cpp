/*
 * Opens a piece found earlier once more and accepts it only if identity, size, change time and
 * header all match the recorded entry. A mismatch or error closes the file, so a caller holds a
 * handle only for an unchanged piece.
 */
#include "pieces/pieceopen.h"

#include <cstring>

namespace tandrel::pieces {

namespace {

/// The file's size and time of last change are those found.
bool as_found(const PieceEntry& piece, const platform::FileInfo& info) {
    return info.size == piece.file_size && info.modified_ns == piece.info.modified_ns;
}

}  // namespace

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
    // A short read leaves `header` without a full set of file bytes, so `got` is tested before the
    // memcmp. A file that is not regular is never read: `got` stays 0 and the result is Changed,
    // not Failed.
    const bool same = platform::same_file(opened.info, piece.info) &&
                      as_found(piece, opened.info) &&
                      got == static_cast<std::int64_t>(sizeof header) &&
                      std::memcmp(&header, &piece.header, sizeof header) == 0;
    opened.state = same ? Reopen::Same : Reopen::Changed;
    if (!same) {
        opened.file.reset();
    }
    return opened;
}

// Identity is taken from the path, size and time from the open handle, because a handle stays
// readable after its name has moved to another file.
bool still_found(const PieceEntry& piece, const platform::File& f) {
    platform::FileInfo named;
    platform::FileInfo open;
    return platform::path_info(piece.path, named) == 0 && platform::same_file(named, piece.info) &&
           platform::file_info(f, open) == 0 && as_found(piece, open);
}

}  // namespace tandrel::pieces
