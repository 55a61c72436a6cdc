/*
 * Creates piece files and later marks one as last. A piece goes through create_piece, then its
 * data is written by the caller, then flag_last is called on the final one; each step returns a
 * fault at its first error.
 */
#include "pieces/piecewrite.h"

#include <cstddef>

namespace tandrel::pieces {

using platform::Fault;
using platform::Operation;

std::string header_bytes(const PieceHeaderRecord& header) {
    return std::string(reinterpret_cast<const char*>(&header), sizeof header);
}

Fault create_piece(std::string_view path, std::string_view name, platform::Replace replace,
                   platform::FileHandle& f) {
    if (const int err = platform::create_file(path, replace, f)) {
        return {err, Operation::Create, std::string(name)};
    }
    const PieceHeaderRecord header = piece_header(Last::No);
    if (const int err = platform::write_at(*f, 0, &header, sizeof header)) {
        return {err, Operation::Write, std::string(name)};
    }
    return {};
}

Fault flag_last(platform::File& f, std::string_view name) {
    // This sync must come before the flag is written: otherwise the flag could reach the medium
    // ahead of the data it vouches for.
    if (const int err = platform::sync_file(f)) {
        return {err, Operation::Sync, std::string(name)};
    }
    const std::uint8_t flag = 1;
    // Only the one flag byte is overwritten, so the rest of the header stays as create_piece wrote
    // it.
    if (const int err =
            platform::write_at(f, offsetof(PieceHeaderRecord, LastPiece), &flag, sizeof flag)) {
        return {err, Operation::Write, std::string(name)};
    }
    if (const int err = platform::sync_file(f)) {
        return {err, Operation::Sync, std::string(name)};
    }
    return {};
}

}  // namespace tandrel::pieces
