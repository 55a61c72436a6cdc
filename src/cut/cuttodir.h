#pragma once

#include "cut/heldsource.h"
#include "pieces/cutplan.h"

namespace tandrel::cut {

/// The part shared by both cuts to a directory: the destination question,
/// the checks of the piece names (the path limit, the source itself) and of
/// the largest file there, the free-space check (the data and every header),
/// then the pieces of `layout` of the held `source` written as
/// SourceName.pr1, .pr2 ... in the destination. Returns without writing
/// anything when the destination choice is cancelled or a check refuses.
void cuttodir(HeldSource& source, const pieces::CutLayout& layout);

}  // namespace tandrel::cut
