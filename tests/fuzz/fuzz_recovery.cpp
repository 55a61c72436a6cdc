// Any bytes, read as a recovery piece, as its footer and as a manifest: a
// reader refuses them or reads records that write back to the very same
// bytes, and never reads past what it was given (the sanitizers watch).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "pieces/manifest.h"
#include "pieces/recoverypiece.h"

using namespace tandrel::pieces;

namespace {

void expect(bool holds) {
    if (!holds) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);

    Manifest manifest;
    if (parse_manifest(bytes, manifest) == FormatFault::None) {
        expect(check_manifest(manifest) == FormatFault::None);
        expect(std::ranges::equal(manifest_bytes(manifest), bytes));
    }

    if (size >= RecoveryFooterBytes) {
        RecoveryExtent extent;
        if (parse_recovery_footer(bytes.last(RecoveryFooterBytes), static_cast<std::int64_t>(size),
                                  extent) == FormatFault::None) {
            expect(extent.manifest_length <= static_cast<std::int64_t>(MaxManifestBytes));
            expect(extent.data_length >= 0 &&
                   extent.manifest_offset + extent.manifest_length +
                           static_cast<std::int64_t>(RecoveryFooterBytes) ==
                       static_cast<std::int64_t>(size));
        }
    }

    RecoveryPiece piece;
    if (parse_recovery_piece(bytes, piece) == FormatFault::None) {
        const auto header = recovery_header_bytes(piece.header);
        std::vector<std::uint8_t> again(header.begin(), header.end());
        again.insert(again.end(), piece.data.begin(), piece.data.end());
        const auto trailer = recovery_trailer_bytes(piece.manifest);
        again.insert(again.end(), trailer.begin(), trailer.end());
        expect(std::ranges::equal(again, bytes));
    }
    return 0;
}
