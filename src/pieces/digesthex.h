#pragma once
// A SHA-256 digest as bytes (the manifest's form) and as 64 lower-case hex
// digits (the checksum file's and the hash worker's).

#include <string>
#include <string_view>

#include "pieces/manifest.h"

namespace tandrel::pieces {

std::string digest_hex(const Sha256Digest& digest);
/// False, and `digest` as it was, unless `hex` is 64 hex digits.
bool digest_from_hex(std::string_view hex, Sha256Digest& digest);

}  // namespace tandrel::pieces
