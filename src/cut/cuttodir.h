#pragma once

#include <cstdint>

#include "cut/heldsource.h"

namespace tandrel::cut {

/// The part shared by both cuts to a directory: the destination question,
/// the checks of the piece names (the path limit, the source itself), the
/// free-space check, then pieces of `piecesize` data bytes (the last one
/// holding the rest) of the held `source` written as SourceName.pr1, .pr2 ...
/// in the destination. Returns without writing anything when the destination
/// choice is cancelled or a piece name is refused.
void cuttodir(HeldSource& source, std::int64_t sourcesize, std::int64_t piecesize);

}  // namespace tandrel::cut
