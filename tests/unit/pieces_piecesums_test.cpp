/*
 * Checks what the digest lists beside a series say of its pieces, where a list is either a
 * checksum file or the manifest in the recovery pieces. The table test builds a directory for each
 * mix of lists, loads them once and asks for piece after piece, comparing both the load states and
 * the answers. A second test covers a checksum file without any digest in it.
 */
#include <gtest/gtest.h>

#include "pieces/digesthex.h"
#include "pieces/piecesums.h"
#include "readbytes.h"
#include "recoveryseriesfixture.h"

namespace {

using namespace tandrel::pieces;
using recoveryfixture::SeriesOnDisk;

/// What the lists found say of the pieces of "film", as (list file name,
/// digest) pairs, "-" for a list that lacks the piece.
std::vector<std::pair<std::string, std::string>> said(const ListedSums& lists, int number,
                                                      const std::string& name) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const PieceListing& listing : lists.listings(number, name)) {
        // Keeps the bare file name, as the directory is a temporary one that differs from run to
        // run.
        out.emplace_back(std::filesystem::path(listing.from).filename().string(),
                         listing.hex.empty() ? "-" : listing.hex);
    }
    return out;
}

TEST(ListedSums, EachListThereSaysWhatItHoldsOfAPiece) {
    // Made-up digests that match no piece: the lists are reported as they stand, without hashing
    // the files.
    const std::string Digest1 = std::string(64, 'a');
    const std::string Digest2 = std::string(64, 'b');
    struct Case {
        const char* what;
        bool checksums;  ///< film.sha256 lists pieces 1 and 2
        int recovery;    ///< recovery pieces of the series
        bool damaged;    ///< its only recovery piece is cut short
    };
    const Case cases[] = {
        {"no list", false, 0, false},
        {"a checksum file", true, 0, false},
        {"a recovery piece", false, 1, false},
        {"both", true, 2, false},
        {"a damaged recovery piece", true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SeriesOnDisk s;
        // The fixture is asked for at least one recovery piece; where the case wants none, that
        // one is deleted again below.
        recoveryfixture::write_series(s, {3000, 3000, 1000}, c.recovery > 0 ? c.recovery : 1);
        if (c.recovery == 0) {
            std::filesystem::remove(s.recovery_path(1));
        }
        if (c.damaged) {
            // 40 bytes leave no sound manifest to read, yet the file is still there, so the state
            // is NoneSound and not NoRecoveryPieces.
            std::filesystem::resize_file(s.recovery_path(1), 40);
        }
        if (c.checksums) {
            writebytes(s.dir / "film.sha256", Digest1 + "  film.pr1\n" + Digest2 + "  film.pr2\n");
        }
        const ListedSums lists = load_listed_sums(s.dir.path().string(), "film");
        EXPECT_EQ(lists.checksums.state, c.checksums ? SumsState::Loaded : SumsState::None);
        const bool manifest = c.recovery > 0 && !c.damaged;
        EXPECT_EQ(lists.manifest_state, manifest ? ManifestState::Found
                                                 : (c.damaged ? ManifestState::NoneSound
                                                              : ManifestState::NoRecoveryPieces));
        // Goes one past the three pieces of the series: for number 4 each loaded list must still
        // answer, with "-".
        for (int n = 1; n <= 4; ++n) {
            const std::string name = "film.pr" + std::to_string(n);
            std::vector<std::pair<std::string, std::string>> expected;
            // The order of the two blocks matters, since the vectors are compared in order: the
            // checksum file comes before the manifest.
            if (c.checksums) {
                expected.emplace_back("film.sha256", n == 1 ? Digest1 : n == 2 ? Digest2 : "-");
            }
            if (manifest) {
                // One entry even when there are two recovery pieces, named after the first of
                // them.
                expected.emplace_back(
                    "film.pa1",
                    n <= 3 ? digest_hex(s.manifest.pieces[static_cast<std::size_t>(n - 1)].sha256)
                           : "-");
            }
            EXPECT_EQ(said(lists, n, name), expected) << name;
        }
    }
}

TEST(ListedSums, AChecksumFileThatIsNoneIsToldApartFromNone) {
    SeriesOnDisk s;
    recoveryfixture::write_series(s, {1000, 1000}, 1);
    std::filesystem::remove(s.recovery_path(1));
    writebytes(s.dir / "film.sha256", "no digests here\n");
    const ListedSums lists = load_listed_sums(s.dir.path().string(), "film");
    EXPECT_EQ(lists.checksums.state, SumsState::Malformed);
    // A malformed list gives no entry at all, unlike a loaded one that lacks the piece.
    EXPECT_TRUE(lists.listings(1, "film.pr1").empty());
}

}  // namespace
