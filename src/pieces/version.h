#pragma once

namespace tandrel::pieces {

/// The program's version, from the project's one version number: what
/// --version prints and what the files the command line writes name.
inline constexpr const char* ProgramVersion = TANDREL_VERSION;

}  // namespace tandrel::pieces
