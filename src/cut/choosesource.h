#pragma once

#include <cstdint>

/// The file choice of the cut: asks until a usable file is given, setting
/// SourcePath and SourceSize. A read-only file is cut only when the user lets
/// its attribute be lifted; then `attrchanged` is true and `savedattr` holds
/// the attributes it had. False when the user cancelled (after the message
/// and a pause of one second).
bool choosesource(bool& attrchanged, std::uint8_t& savedattr);
