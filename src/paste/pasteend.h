#pragma once
// How a paste ends: complete, with its success text; refused at a piece;
// or abnormally, once it has made the rebuilt file, deleting that file when
// its name still leads to it.

#include "paste/pasteread.h"
#include "paste/pastestate.h"

namespace tandrel::paste {

/// The end of a complete paste: the rebuilt file closed and its name still
/// leading to it (else the abnormal end), two clicks, the success line and a
/// wait for ENTER.
void paste_success(PasteState& state);
/// The last lines of a refused piece, "Process will be terminated!" and
/// "Press <<Enter>>", and a wait for ENTER; then the abnormal end once the
/// rebuilt file has been made. Returns only when nothing was written.
void refused(PasteState& state);
/// A piece whose data was not, or not soundly, pasted (`check` is not
/// Pasted): named with what is wrong, then `refused`.
void refuse_checked(PasteState& state, const PieceCheck& check);
/// Ends a paste that has written part of the rebuilt file: tells the user,
/// deletes the incomplete file if its name still leads to the file this
/// paste made (and not a file put in its place), waits for ENTER and ends
/// with exit code 0.
[[noreturn]] void abortpaste(PasteState& state);

}  // namespace tandrel::paste
