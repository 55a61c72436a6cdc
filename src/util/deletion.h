#pragma once
// Deleting a file, and asking before a file of the same name is replaced.

#include <string_view>

#include "platform/files/files.h"

namespace tandrel::util {

/// Deletes the file after a check open; false (with a line) when it cannot be
/// opened. A close or a deletion that fails after the check open is
/// `failure` (the file may still be there), which the caller reports.
bool deletefile(std::string_view name, platform::Fault& failure);
/// Asks before deleting an existing file; `answer` is true when the caller may
/// now create a file of that name. A failed deletion as for `deletefile`.
void askdelete(std::string_view name, bool& answer, platform::Fault& failure);

}  // namespace tandrel::util
