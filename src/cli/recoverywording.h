#pragma once
// A scan of a recovery series in the command line's words: a line for each
// piece (sound, missing, or what is damaged), and the verdict on the series.

#include <string>

#include "pieces/recoveryscan.h"
#include "pieces/recoveryseries.h"

namespace tandrel::cli {

/// "sound", "missing", "damaged: blocks 3, 7-9 of 26 (4096 bytes each)" ...
std::string piece_state_text(const pieces::PieceVerdict& piece, const pieces::ScanReport& scan,
                             std::int64_t stripes);
/// Whether the verdict on the series follows the pieces' lines.
enum class Verdict { Print, Omit };
/// Every piece's line, "NAME: STATE", and the verdict line, on standard
/// output; false when standard output cannot be written (after saying so).
bool print_scan(const pieces::RecoverySeries& series, const pieces::ScanReport& scan,
                Verdict verdict);
/// Why no manifest could be read, when recovery pieces are there: each
/// recovery piece and what is wrong with it, on standard error.
void report_no_manifest(const pieces::RecoverySeries& series);
/// True when any recovery piece of the series `base` is in `dir`.
bool has_recovery_pieces(const std::string& dir, const std::string& base);

}  // namespace tandrel::cli
