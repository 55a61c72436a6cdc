#pragma once

#include <string>

namespace tandrel::util {

/// The parts of the source path (cut) or of the rebuilt-file path (paste), as
/// `splitpath` gives them. SourceName is the base name of all pieces.
extern std::string SourceDir;
extern std::string SourceName;
extern std::string SourceExt;

}  // namespace tandrel::util
