#pragma once
// The Cut choice of the main menu: the file to cut, the way of cutting it,
// and the closing steps after every way of cutting.

#include <cstdint>
#include <string>

namespace tandrel::cut {

/// The chosen source file and its size, handed from the cut entry to the cut modes.
extern std::string SourcePath;
extern std::int64_t SourceSize;

/// The Cut choice of the main menu.
void cutentry();

}  // namespace tandrel::cut
