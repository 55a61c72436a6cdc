#pragma once
// Writing a piece file so that an interrupted cut can never leave a piece
// that claims to end the series: the header goes in unflagged, and the last
// piece is flagged only once all its data is on the medium.

#include <string>
#include <string_view>

#include "pieces/pieceheader.h"
#include "platform/files/files.h"

namespace tandrel::pieces {

/// The header's 15 bytes as they stand in the file.
std::string header_bytes(const PieceHeaderRecord& header);

/// Creates the piece file at `path` (`name` names it in a fault) and writes
/// its header with LastPiece 0: flag_last sets it. Replace::Yes replaces a
/// file of that name; Replace::No refuses one.
platform::Fault create_piece(std::string_view path, std::string_view name,
                             platform::Replace replace, platform::FileHandle& f);
/// Makes the piece the last of its series: its data durable on the medium
/// first, then byte 14 set to 1 and made durable too.
platform::Fault flag_last(platform::File& f, std::string_view name);

}  // namespace tandrel::pieces
