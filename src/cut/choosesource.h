#pragma once

#include "cut/heldsource.h"

namespace tandrel::cut {

/// The file choice of the cut: asks until a usable file is given, setting
/// SourcePath and SourceSize, and opens it for reading into `source`, which
/// the cut then holds to its end. A read-only file is cut only when the user
/// answers "2" at the read-only question; `attrchanged` tells whether its
/// attribute was lifted. False when the user cancelled (after the message and
/// a pause of one second).
bool choosesource(bool& attrchanged, HeldSource& source);

}  // namespace tandrel::cut
