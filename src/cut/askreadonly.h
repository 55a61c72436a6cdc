#pragma once

#include <string_view>

namespace tandrel::cut {

/// The read-only question for `path`. On "2" the answer is true and the
/// attributes are set to archive only until the cut ends (put back by
/// `restoreattr`, or by the program's end whatever way it ends); `changed`
/// tells whether that worked (a write-protected medium keeps them, and the
/// file is cut all the same). Any other key leaves the file untouched and
/// answers false.
bool askreadonly(std::string_view path, bool& changed);

}  // namespace tandrel::cut
