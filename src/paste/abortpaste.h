#pragma once

#include "paste/pastestate.h"

namespace tandrel::paste {

/// Ends a paste that has written part of the rebuilt file: tells the user,
/// deletes the incomplete file, waits for ENTER and ends with exit code 0.
[[noreturn]] void abortpaste(const PasteState& state);

}  // namespace tandrel::paste
