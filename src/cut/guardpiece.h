#pragma once
// The checks before a piece is written: the chosen file is still the file
// being cut, and the piece is not that file itself.

#include <string_view>

#include "cut/heldsource.h"

namespace tandrel::cut {

/// True while `source` (the file chosen for the cut, held open) is still
/// found under its name; once it was removed, renamed or replaced, the
/// refusal (a beep, the message, ENTER) and false: the cut stops.
bool sourceheld(const HeldSource& source);
/// True when the piece at `piecename` is not the held source itself;
/// otherwise the refusal (a beep, the message, ENTER) and false.
bool notthesource(const HeldSource& source, std::string_view piecename);

}  // namespace tandrel::cut
