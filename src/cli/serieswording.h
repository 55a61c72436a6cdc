#pragma once
// What keeps a series or its checksum file from being used, in the command
// line's words: "tandrel: FILE: reason" for each problem the engine finds.

#include <string>
#include <vector>

#include "pieces/checksumload.h"
#include "pieces/series.h"

namespace tandrel::cli {

/// Why a piece that is not sound cannot be read as one ("missing", "not a
/// regular file", "truncated: ...", "foreign file: ...").
std::string piece_fault_text(const pieces::PieceEntry& piece);
/// Reports each problem of the series, naming the piece it concerns.
void report_problems(const pieces::Series& series,
                     const std::vector<pieces::SeriesProblem>& problems);
/// Says that no checksum file is there to check the data: `what` is what
/// is left unchecked ("tandrel: film.sha256: not found: WHAT").
void report_unchecked(const pieces::LoadedSums& loaded, const std::string& what);
/// Reports why a checksum file that was found cannot be read; false then,
/// true for one that was loaded or is not there.
bool sums_usable(const pieces::LoadedSums& loaded);

}  // namespace tandrel::cli
