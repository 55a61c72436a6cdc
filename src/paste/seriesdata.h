#pragma once

#include <cstdint>
#include <string_view>

namespace tandrel::paste {

/// The data bytes a paste from `place` (a directory with its closing
/// backslash) will write, as far as the pieces tell before it starts: pieces
/// 1, 2 ... that are present and carry the magic, up to the one flagged last.
/// A missing, foreign or too short piece ends the count there (the paste
/// itself then stops at it).
std::int64_t seriesdata(std::string_view place);

}  // namespace tandrel::paste
