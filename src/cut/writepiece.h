#pragma once

#include <cstdint>
#include <string_view>

#include "cut/heldsource.h"

namespace tandrel::cut {

/// Writes one piece file: its name as a line, the checks that the held source
/// is still the chosen file and is not the piece itself, the question before
/// an existing file is overwritten, the header (PieceHeader as it stands) and
/// source bytes `firstbyte` to `lastbyte` behind it. False, with nothing
/// written, when a check stopped the cut.
bool writepiece(std::string_view piecename, HeldSource& source, std::int64_t firstbyte,
                std::int64_t lastbyte);

}  // namespace tandrel::cut
