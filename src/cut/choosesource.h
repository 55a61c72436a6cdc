#pragma once
// The file a cut is to read: asked for until a usable one is given, a
// read-only one cut only when the user lets its attribute be lifted for the
// cut, and that attribute put back after it.

#include <string_view>

#include "cut/heldsource.h"

namespace tandrel::cut {

/// Whether the file choice gave a file to cut.
enum class Choice { Chosen, Cancelled };

/// The file choice of the cut: asks until a usable file is given, setting
/// SourcePath and SourceSize, and opens it for reading into `source`, which
/// the cut then holds to its end; `source.attributes` tells whether its
/// read-only attribute was lifted. Cancelled after the message and a pause
/// of one second.
Choice choose_source(HeldSource& source);
/// Puts back the attributes the read-only question changed on `path` after
/// a cut and says whether that worked.
void restore_attributes(std::string_view path);

}  // namespace tandrel::cut
