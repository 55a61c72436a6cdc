/*
 * Judges each digest worked out from the data by comparing it with the manifest and, when given,
 * the checksum file. Every digest becomes one record holding both comparisons and a verdict drawn
 * from them. The original and the pieces go through the same decision, told apart by piece number
 * 0.
 */
#include "pieces/digestcheck.h"

#include <algorithm>

#include "pieces/digesthex.h"

namespace tandrel::pieces {

namespace {

// The comparison is of exact text, so a stated hash must be in lower case like the computed one.
Listed against(const std::string& stated, const std::string& hex) {
    if (stated.empty()) {
        return Listed::NotStated;
    }
    return stated == hex ? Listed::Matches : Listed::Differs;
}

DigestCheck check(int piece, const std::string& hex, const std::string& in_manifest,
                  const ChecksumFile* sums, const std::string& in_sums) {
    DigestCheck c;
    c.piece = piece;
    c.manifest = against(in_manifest, hex);
    c.sums = sums != nullptr ? against(in_sums, hex) : Listed::NotStated;
    // Once the manifest agrees, the data is taken as right, and only the checksum file can still
    // be at fault or lack a line.
    if (c.manifest == Listed::Matches) {
        if (c.sums == Listed::Differs) {
            c.wrong = Wrong::ChecksumFile;
        } else if (c.sums == Listed::NotStated && sums != nullptr && piece > 0) {
            // Every piece has its line; the original's hash may go unstated.
            c.wrong = Wrong::NotListed;
        }
        return c;
    }
    // The manifest is blamed only when the checksum file backs the data. If that file is absent or
    // has no line for the digest, a differing manifest counts against the data.
    c.wrong = c.sums == Listed::Matches ? Wrong::Manifest : Wrong::Data;
    return c;
}

}  // namespace

std::vector<DigestCheck> compare_digests(const RebuiltDigests& digests, const Manifest& manifest,
                                         const ChecksumFile* sums,
                                         std::span<const std::string> names) {
    std::vector<DigestCheck> checks;
    if (!digests.original.empty()) {
        checks.push_back(check(0, digests.original, digest_hex(manifest.original_sha256), sums,
                               sums != nullptr ? sums->hash : std::string()));
    }
    // Stops at the shorter list, so a piece the manifest doesn't have gets no check.
    for (std::size_t i = 0; i < digests.pieces.size() && i < manifest.pieces.size(); ++i) {
        if (digests.pieces[i].empty()) {
            continue;
        }
        const std::string name = i < names.size() ? names[i] : std::string();
        checks.push_back(check(static_cast<int>(i) + 1, digests.pieces[i],
                               digest_hex(manifest.pieces[i].sha256), sums,
                               sums != nullptr ? listed_hash(*sums, name) : std::string()));
    }
    return checks;
}

// An empty list gives true as well, so this alone doesn't show that anything was compared.
bool all_agree(std::span<const DigestCheck> checks) {
    return std::all_of(checks.begin(), checks.end(),
                       [](const DigestCheck& c) { return c.wrong == Wrong::Nothing; });
}

}  // namespace tandrel::pieces
