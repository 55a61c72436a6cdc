#pragma once

#include <string>

namespace tandrel::cli {

/// The program's version, from the project's one version number.
inline constexpr const char* ProgramVersion = TANDREL_VERSION;

/// What --help prints: the usage, then one line per option.
std::string usagetext();
/// What --version prints: "tandrel 3.0".
std::string versiontext();
/// The one line after a usage error that points to --help.
inline constexpr const char* HelpHint = "Try 'tandrel --help' for more information.";

}  // namespace tandrel::cli
