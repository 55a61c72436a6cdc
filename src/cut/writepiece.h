#pragma once
// One piece of a cut, as every way of cutting writes it.

#include <cstdint>
#include <string_view>

#include "cut/heldsource.h"
#include "pieces/piecewrite.h"

namespace tandrel::cut {

/// Whether a step of a cut went through or stopped the cut.
enum class Step { Done, Stopped };

/// Writes one piece file: its name as a line, the checks that the held
/// source is still the chosen file and is not the piece itself, the question
/// before an existing file is overwritten, the header and source bytes
/// `firstbyte` to `lastbyte` behind it. PieceHeader.LastPiece becomes 1 for
/// the last piece, which is flagged in its file only once all its data is on
/// the medium and the source is found unchanged. Stopped when a check
/// stopped the cut.
Step write_piece(std::string_view piecename, HeldSource& source, std::int64_t firstbyte,
                 std::int64_t lastbyte, pieces::Last last);
/// The line "Still to go: N bytes." after a piece that was not the last.
void still_to_go(std::int64_t remaining);

}  // namespace tandrel::cut
