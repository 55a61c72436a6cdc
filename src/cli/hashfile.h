#pragma once

#include <string>
#include <vector>

#include "cli/progressline.h"

namespace tandrel::cli {

/// The SHA-256 of the whole file at `path` in `hash` (hex); false after
/// reporting why it could not be read.
bool hashfile(const std::string& path, std::vector<char>& buffer, ProgressLine& line,
              std::string& hash);

}  // namespace tandrel::cli
