#pragma once
// A scan of a recovery series in the command line's words: a line for each
// piece (sound, missing, or what is damaged), and the verdict on the series.

#include <string>
#include <vector>

#include "pieces/recoveryscan.h"
#include "pieces/recoveryseries.h"

namespace tandrel::cli {

/// What the SHA-256 of the data said beyond the blocks' checksums.
struct HashFindings {
    /// The data pieces (their indices) whose data matches the SHA-256 of
    /// no list, though every block matches its checksum.
    std::vector<int> data_wrong;
    /// The data as a whole matches no list's SHA-256 of the original.
    bool original_wrong = false;
    /// What a verdict of pieces otherwise sound goes on with: "film.sha256
    /// disagrees", "the manifest disagrees" ...; empty when nothing does.
    std::string lists;

    bool any() const { return !data_wrong.empty() || original_wrong || !lists.empty(); }
};

/// Whether a piece's data matches the SHA-256 stated for it.
enum class PieceData { Matches, Wrong };

/// "sound", "missing", "damaged: blocks 3, 7-9 of 26 (4096 bytes each)" ...;
/// PieceData::Wrong for a piece whose data does not match its SHA-256.
std::string piece_state_text(const pieces::PieceVerdict& piece, const pieces::ScanReport& scan,
                             std::int64_t stripes, PieceData data = PieceData::Matches);
/// Whether the verdict on the series follows the pieces' lines.
enum class Verdict { Print, Omit };
/// Every piece's line, "NAME: STATE", and the verdict line, on standard
/// output; false when standard output cannot be written (after saying so).
bool print_scan(const pieces::RecoverySeries& series, const pieces::ScanReport& scan,
                Verdict verdict, const HashFindings& findings = {});
/// Why no manifest could be read, when recovery pieces are there: each
/// recovery piece and what is wrong with it, on standard error.
void report_no_manifest(const pieces::RecoverySeries& series);
/// True when any recovery piece of the series `base` is in `dir`.
bool has_recovery_pieces(const std::string& dir, const std::string& base);

}  // namespace tandrel::cli
