#pragma once

#include <cstdint>
#include <string_view>

/// Writes one piece file: its name as a line, the question before an existing
/// file is overwritten, the header (PieceHeader as it stands) and source bytes
/// `firstbyte` to `lastbyte` behind it.
void writepiece(std::string_view piecename, std::string_view sourcepath, std::int64_t firstbyte,
                std::int64_t lastbyte);
