/*
 * Builds the text that shows a series' recovery pieces. Existence is tested first, then the series
 * is opened once and each row is made from what that open found. The manifest decides how much a
 * row can say: when it was not found, no piece can be placed in the series, so size and data show
 * as dashes and the closing line is left out.
 */
#include "cli/listrecovery.h"

#include "cli/recoverywording.h"
#include "pieces/recoveryseries.h"

namespace tandrel::cli {

using namespace tandrel::pieces;

namespace {

/// `text` right-aligned in `width` columns.
std::string right(const std::string& text, std::size_t width) {
    // The comparison keeps the unsigned subtraction from wrapping: "r10" in width 2 gets no
    // padding and is not cut.
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

}  // namespace

std::string recovery_rows(const std::string& dir, const std::string& base, std::size_t name_width) {
    if (!has_recovery_pieces(dir, base)) {
        return "";
    }
    const RecoverySeries series = open_recovery_series(dir, base);
    const bool found = series.manifest_state == ManifestState::Found;
    std::string rows;
    for (const RecoveryLook& look : series.looked) {
        const int index = found ? series.recovery_index(look.number) : -1;
        // A number above the manifest's count must not be used to index the pieces. With 2
        // recovery pieces, r3 gets a null piece and dashes.
        const bool belongs = found && look.number <= series.manifest.recovery_pieces;
        const FoundPiece* piece =
            belongs ? &series.pieces[static_cast<std::size_t>(index)] : nullptr;
        const bool sound = piece != nullptr && piece->frame_sound();
        const std::string size =
            piece != nullptr && piece->present() ? std::to_string(piece->info.size) : "-";
        const std::string data = sound ? std::to_string(piece->data_length) : "-";
        std::string what = "recovery piece " + std::to_string(look.number);
        what += sound ? " of " + std::to_string(series.manifest.recovery_pieces)
                      : ", not of this series or damaged (tandrel verify)";
        rows +=
            right("r" + std::to_string(look.number), 2) + "  " + look.name +
            std::string(name_width > look.name.size() ? name_width - look.name.size() : 0, ' ') +
            "  " + right(size, 12) + "  " + right(data, 12) + "  " + what + "\n";
    }
    if (found) {
        const Manifest& m = series.manifest;
        const std::string pieces = std::to_string(m.recovery_pieces);
        // With 5 data and 2 recovery pieces this reads "any 2 of the 7 pieces".
        rows += "recovery: any " + pieces + " of the " +
                std::to_string(m.data_pieces() + m.recovery_pieces) +
                " pieces may be lost or damaged and be rebuilt\n";
    }
    return rows;
}

}  // namespace tandrel::cli
