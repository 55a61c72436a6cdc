// A series spread over the directories a cut filled: every piece found
// whatever order the directories come in, a piece held twice noted, a sound
// piece preferred to a broken one, the checksum file and the recovery
// pieces found in whichever directory holds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "piecefile.h"
#include "pieces/recoveryseries.h"
#include "pieces/spreadseries.h"
#include "readbytes.h"
#include "recoveryseriesfixture.h"
#include "tempdir.h"

namespace {

using namespace tandrel;

/// Three sticks: piece 1 on the first, 2 on the second, 3 (the last) and
/// the checksum file on the third.
struct Sticks {
    TempDir tmp;
    std::vector<std::string> dirs{tmp.dir("a").string(), tmp.dir("b").string(),
                                  tmp.dir("c").string()};
    Sticks() {
        writebytes(fs::path(dirs[0]) / "film.pr1", piecefile::piece("one", false));
        writebytes(fs::path(dirs[1]) / "film.pr2", piecefile::piece("two", false));
        writebytes(fs::path(dirs[2]) / "film.pr3", piecefile::piece("three", true));
        writebytes(fs::path(dirs[2]) / "film.sha256", "# name: film.mkv\n");
    }
};

TEST(SpreadSeries, EveryPieceFromTheDirectoryThatHoldsItInAnyOrder) {
    Sticks sticks;
    const std::vector<std::vector<std::size_t>> orders = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}};
    for (const auto& order : orders) {
        std::vector<std::string> dirs;
        for (std::size_t i : order) {
            dirs.push_back(sticks.dirs[i]);
        }
        const pieces::SpreadSeries spread = pieces::read_spread_series(dirs, "film");
        const pieces::Series& s = spread.series;
        EXPECT_EQ(s.last, 3);
        EXPECT_EQ(s.highest, 3);
        EXPECT_EQ(s.data(), 3 + 3 + 5);
        EXPECT_TRUE(pieces::series_problems(s, pieces::Beyond::Report).empty());
        for (int n = 1; n <= 3; ++n) {
            const std::size_t where = spread.found_in[static_cast<std::size_t>(n - 1)];
            ASSERT_NE(where, pieces::SpreadSeries::NotFound);
            EXPECT_EQ(fs::path(s.piece(n).path).parent_path(), fs::path(dirs[where]));
            EXPECT_EQ(dirs[where], sticks.dirs[static_cast<std::size_t>(n - 1)]);
        }
        EXPECT_EQ(spread.found_in[3], pieces::SpreadSeries::NotFound);
        EXPECT_TRUE(spread.twice.empty());
        const pieces::LoadedSums sums = pieces::load_spread_checksums(dirs, "film");
        EXPECT_EQ(sums.state, pieces::SumsState::Loaded);
        EXPECT_EQ(sums.sums.name, "film.mkv");
    }
}

TEST(SpreadSeries, APieceHeldTwiceIsNotedAndASoundOneIsPreferred) {
    Sticks sticks;
    // The first stick also holds a piece 2 cut short; the third a sound copy.
    writebytes(fs::path(sticks.dirs[0]) / "film.pr2", "\x08TAN");
    writebytes(fs::path(sticks.dirs[2]) / "film.pr2", piecefile::piece("two", false));
    const pieces::SpreadSeries spread = pieces::read_spread_series(sticks.dirs, "film");
    EXPECT_TRUE(spread.series.piece(2).sound());
    EXPECT_EQ(spread.found_in[1], 1U);
    ASSERT_EQ(spread.twice.size(), 2U);
    EXPECT_EQ(spread.twice[0].number, 2);
    EXPECT_EQ(spread.twice[0].taken, 1U);
    EXPECT_EQ(spread.twice[0].also, 0U);
    EXPECT_EQ(spread.twice[1].taken, 1U);
    EXPECT_EQ(spread.twice[1].also, 2U);
}

TEST(SpreadSeries, NoChecksumFileInAnyDirectory) {
    Sticks sticks;
    fs::remove(fs::path(sticks.dirs[2]) / "film.sha256");
    EXPECT_EQ(pieces::load_spread_checksums(sticks.dirs, "film").state, pieces::SumsState::None);
}

TEST(SpreadRecoverySeries, TheManifestAndThePiecesFromWhereverTheyAre) {
    recoveryfixture::SeriesOnDisk on_disk;
    recoveryfixture::write_series(on_disk, {5000, 5000, 3000}, 2);
    // Each piece moved to a stick of its own, shuffled; recovery piece 1 lost.
    TempDir sticks;
    std::vector<std::string> dirs;
    for (int i = 0; i < 5; ++i) {
        dirs.push_back(sticks.dir("stick" + std::to_string(i)).string());
    }
    fs::rename(on_disk.data_path(1), fs::path(dirs[3]) / on_disk.data_path(1).filename());
    fs::rename(on_disk.data_path(2), fs::path(dirs[0]) / on_disk.data_path(2).filename());
    fs::rename(on_disk.data_path(3), fs::path(dirs[4]) / on_disk.data_path(3).filename());
    fs::remove(on_disk.recovery_path(1));
    fs::rename(on_disk.recovery_path(2), fs::path(dirs[2]) / on_disk.recovery_path(2).filename());
    pieces::RecoverySeries series = pieces::open_recovery_series(dirs, on_disk.base);
    ASSERT_EQ(series.manifest_state, pieces::ManifestState::Found);
    EXPECT_EQ(series.manifest, on_disk.manifest);
    EXPECT_EQ(series.manifest_from, 2);
    for (int j = 1; j <= 3; ++j) {
        const pieces::FoundPiece& p = series.pieces[static_cast<std::size_t>(j - 1)];
        EXPECT_TRUE(p.frame_sound()) << j;
    }
    EXPECT_FALSE(series.pieces[static_cast<std::size_t>(series.recovery_index(1))].present());
    EXPECT_TRUE(series.pieces[static_cast<std::size_t>(series.recovery_index(2))].frame_sound());
}

}  // namespace
