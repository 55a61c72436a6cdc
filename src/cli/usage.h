#pragma once

#include <string>

#include "pieces/version.h"

namespace tandrel::cli {

using pieces::ProgramVersion;

/// What --help prints: the usage, then one line per option.
std::string usage_text();
/// What --version prints: "tandrel 3.0".
std::string version_text();
/// The one line after a usage error that points to --help.
inline constexpr const char* HelpHint = "Try 'tandrel --help' for more information.";

}  // namespace tandrel::cli
