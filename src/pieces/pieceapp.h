#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dos/dos.h"

namespace tandrel::pieces {

/// Appends bytes `firstbyte` to `lastbyte` (1-based, inclusive) of `source`
/// to the end of `destination`, creating it when it cannot be opened. Only
/// the first 79 characters of each path are used. A range beyond the end of
/// the source is the fatal stop "FATAL ERROR IN PIECEAPP" (ENTER, exit code 0).
void pieceapp(std::string_view source, std::int64_t firstbyte, std::int64_t lastbyte,
              std::string_view destination);
/// The same copy from a source that is already open (for reading) and stays
/// open; `sourcename` names it in reports. The cut reads the file it holds.
void pieceappfrom(platform::DosFile& source, std::string_view sourcename, std::int64_t firstbyte,
                  std::int64_t lastbyte, std::string_view destination);

}  // namespace tandrel::pieces
