#pragma once

#include <string>
#include <string_view>

namespace tandrel::paste {

/// The path of piece `n` in `place` (a directory with its closing backslash,
/// or a drive root such as "A:\"): SourceName and the piece suffix, cut to 79
/// characters. A number past 99 has no piece name; it is shown as ".p" and
/// the number, and `piecepresent` never finds it.
std::string piecepath(std::string_view place, int n);

}  // namespace tandrel::paste
