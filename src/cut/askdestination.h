#pragma once

#include <string>

namespace tandrel::cut {

/// Asks whether the pieces go next to the source; if not, asks for an
/// existing directory until one is given. The directory without a trailing
/// backslash, or the empty text when the user cancelled the choice.
std::string askdestination();

}  // namespace tandrel::cut
