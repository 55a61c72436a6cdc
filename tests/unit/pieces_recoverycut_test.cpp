// The recovery pieces of a cut coded from the data pieces' own files (a
// stream, once it is cut), all at once or one at a time (a disk each): the
// very recovery pieces a cut from the source makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pieces/digesthex.h"
#include "pieces/recoverycut.h"
#include "readbytes.h"
#include "recoveryseriesfixture.h"
#include "tempdir.h"

namespace {

using namespace tandrel;

/// The recovery pieces `written` (1 to M; the others coded only) of the
/// data pieces of `series`, read from their files, into `dir`.
void cut_recovery(const recoveryfixture::SeriesOnDisk& series, const std::vector<int>& written,
                  const fs::path& dir) {
    std::vector<platform::FileHandle> files;
    std::vector<pieces::DataStretch> stretches;
    std::vector<pieces::PlannedPiece> planned;
    std::vector<std::string> hashes;
    std::int64_t offset = 0;
    const int k = static_cast<int>(series.lengths.size());
    for (int j = 1; j <= k; ++j) {
        files.emplace_back();
        ASSERT_EQ(platform::open_read(series.data_path(j).string(), files.back()), 0);
        const std::int64_t length = series.lengths[static_cast<std::size_t>(j - 1)];
        stretches.push_back({files.back().get(), series.data_path(j).string(), 15, length});
        planned.push_back({j, offset, length, j == k});
        hashes.push_back(
            pieces::digest_hex(series.manifest.pieces[static_cast<std::size_t>(j - 1)].sha256));
        offset += length;
    }
    std::vector<std::string> paths(static_cast<std::size_t>(series.recovery));
    for (int r : written) {
        paths[static_cast<std::size_t>(r - 1)] =
            (dir / series.recovery_path(r).filename()).string();
    }
    pieces::RecoveryCut cut;
    ASSERT_FALSE(cut.start(std::move(stretches), planned, paths, platform::Replace::No,
                           series.manifest.original_name));
    const pieces::RecoveryCutResult result =
        cut.finish(hashes, pieces::digest_hex(series.manifest.original_sha256));
    EXPECT_EQ(result.end, pieces::RecoveryCutEnd::Made) << result.fault.error;
    EXPECT_EQ(cut.made().size(), written.size());
}

TEST(RecoveryCut, FromThePieceFilesAllAtOnceOrOneADisk) {
    recoveryfixture::SeriesOnDisk series;
    recoveryfixture::write_series(series, {20000, 20000, 7000}, 3);
    const std::vector<std::vector<int>> passes = {{1, 2, 3}, {1}, {2}, {3}};
    for (const auto& written : passes) {
        SCOPED_TRACE(written.size() == 1 ? "recovery piece " + std::to_string(written.front())
                                         : std::string("all at once"));
        TempDir out;
        cut_recovery(series, written, out.path());
        // A pass makes the files of the pieces it writes, and no other.
        std::size_t files = 0;
        for (const auto& entry : fs::directory_iterator(out.path())) {
            ++files;
            const int r = entry.path().string().back() - '0';
            EXPECT_NE(std::find(written.begin(), written.end(), r), written.end());
            EXPECT_TRUE(readbytes(entry.path()) == readbytes(series.recovery_path(r)))
                << entry.path();
        }
        EXPECT_EQ(files, written.size());
    }
}

}  // namespace
