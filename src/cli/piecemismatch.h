#pragma once
// Why a piece does not match its line in the checksum file: its data cut
// short, grown, or changed, told by the data bytes the file says it had.

#include <string>

#include "pieces/checksumfile.h"
#include "pieces/series.h"

namespace tandrel::cli {

/// "truncated: 1000 of 4001 data bytes, does not match its checksum in
/// SUMS", "longer than it was cut: ...", or "changed: ...".
std::string mismatch_text(const pieces::ChecksumFile& sums, const pieces::PieceEntry& piece,
                          const std::string& sums_path);

}  // namespace tandrel::cli
