// Putting a file together from pieces that come one medium at a time, in
// any order: a piece whose place is not yet known waits beside the output
// and is placed once it is; pieces of another series are refused; with
// recovery pieces the pieces that never come are rebuilt, and damaged
// blocks of those that came.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "piecefile.h"
#include "pieces/pieceassembly.h"
#include "pieces/series.h"
#include "readbytes.h"
#include "recoveryseriesfixture.h"
#include "tempdir.h"

namespace {

using namespace tandrel;
using pieces::Took;

/// An assembly into a new file `film.mkv` of its own directory.
struct Assembly {
    TempDir out;
    std::string path = (out / "film.mkv").string();
    platform::FileHandle file;
    std::optional<pieces::PieceAssembly> assembly;
    Assembly() {
        EXPECT_EQ(platform::create_file(path, platform::Replace::No, file), 0);
        assembly.emplace(*file, path, "film.mkv", out.path().string());
    }
    Took take(const fs::path& piece, int number) {
        const pieces::PieceEntry entry =
            pieces::read_piece(piece.string(), piece.filename().string(), number);
        EXPECT_TRUE(entry.sound()) << piece;
        return assembly->take_data(entry).took;
    }
    Took take_recovery(const recoveryfixture::SeriesOnDisk& series, int number) {
        return assembly
            ->take_recovery(number, series.recovery_path(number).string(), series.manifest)
            .took;
    }
    /// The files beside the output: the pieces that wait.
    std::size_t waiting() const {
        std::size_t n = 0;
        for (const auto& entry : fs::directory_iterator(out.path())) {
            n += entry.path().string() != path ? 1 : 0;
        }
        return n;
    }
};

TEST(PieceAssembly, PiecesInAnyOrderEachPlacedOnceThePiecesBeforeItAreKnown) {
    TempDir media;
    const std::vector<std::string> data = {"first piece", "second", "the third and last"};
    for (int n = 1; n <= 3; ++n) {
        writebytes(media / ("film" + piecefile::suffix(n)),
                   piecefile::piece(data[static_cast<std::size_t>(n - 1)], n == 3));
    }
    const struct {
        int number;
        Took took;
        std::size_t waiting;
        std::vector<int> missing;
    } steps[] = {
        // The last piece first: its place needs the lengths of 1 and 2.
        {3, Took::Parked, 1, {1, 2}},
        {1, Took::Placed, 1, {2}},
        // Piece 2 gives the place of 3, which goes in too.
        {2, Took::Placed, 0, {}},
    };
    Assembly a;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.number);
        const fs::path piece = media / ("film" + piecefile::suffix(step.number));
        EXPECT_EQ(a.take(piece, step.number), step.took);
        EXPECT_EQ(a.waiting(), step.waiting);
        EXPECT_EQ(a.assembly->missing(), step.missing);
        EXPECT_EQ(a.assembly->count(), 3);
        EXPECT_EQ(a.assembly->piece_sha256(step.number),
                  recoveryfixture::sha256_hex(readbytes(piece)));
    }
    EXPECT_TRUE(a.assembly->complete());
    EXPECT_EQ(a.assembly->size(), 11 + 6 + 18);
    a.file.reset();
    EXPECT_EQ(readbytes(a.path), data[0] + data[1] + data[2]);
}

TEST(PieceAssembly, APieceTakenTwiceOrOfAnotherSeriesIsLeft) {
    TempDir media;
    writebytes(media / "film.pr1", piecefile::piece("one", false));
    writebytes(media / "film.pr3", piecefile::piece("three", true));
    writebytes(media / "other.pr2", piecefile::piece("two, last", true));
    writebytes(media / "other.pr5", piecefile::piece("five", false));
    Assembly a;
    EXPECT_EQ(a.take(media / "film.pr3", 3), Took::Parked);
    EXPECT_EQ(a.take(media / "film.pr1", 1), Took::Placed);
    EXPECT_EQ(a.take(media / "film.pr1", 1), Took::HeldAlready);
    // A second last piece, and a piece past the last.
    EXPECT_EQ(a.take(media / "other.pr2", 2), Took::NotOfASeries);
    EXPECT_EQ(a.take(media / "other.pr5", 5), Took::NotOfASeries);
    EXPECT_EQ(a.assembly->missing(), std::vector<int>{2});
    EXPECT_FALSE(a.assembly->complete());
    EXPECT_FALSE(a.assembly->rebuildable());
}

TEST(PieceAssembly, PiecesThatNeverComeAreRebuiltFromTheRecoveryPieces) {
    recoveryfixture::SeriesOnDisk series;
    recoveryfixture::write_series(series, {9000, 9000, 9000, 4000}, 2);
    Assembly a;
    // The last data piece first: its place is known once the manifest is.
    EXPECT_EQ(a.take(series.data_path(4), 4), Took::Parked);
    EXPECT_EQ(a.take_recovery(series, 2), Took::Parked);
    EXPECT_EQ(a.waiting(), 1U);  // the recovery piece; piece 4 is in place
    EXPECT_EQ(a.assembly->count(), 4);
    EXPECT_EQ(a.assembly->missing(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(a.assembly->rebuildable());
    EXPECT_EQ(a.take(series.data_path(2), 2), Took::Placed);
    EXPECT_FALSE(a.assembly->rebuildable());
    EXPECT_EQ(a.take_recovery(series, 1), Took::Parked);
    ASSERT_TRUE(a.assembly->rebuildable());
    const pieces::RebuildResult rebuilt = a.assembly->finish_from_recovery();
    EXPECT_EQ(rebuilt.end, pieces::PassEnd::Done);
    EXPECT_EQ(rebuilt.rebuilt, (std::vector<int>{0, 2}));
    a.file.reset();
    EXPECT_TRUE(readbytes(a.path) == series.original);
}

TEST(PieceAssembly, ADamagedBlockOfAPieceThatCameIsRebuiltToo) {
    recoveryfixture::SeriesOnDisk series;
    recoveryfixture::write_series(series, {9000, 9000, 9000}, 1);
    recoveryfixture::overwrite(series.data_path(2), 15 + 5000, 100, 'x');
    Assembly a;
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(a.take(series.data_path(n), n), Took::Placed);
    }
    EXPECT_EQ(a.take_recovery(series, 1), Took::Parked);
    EXPECT_TRUE(a.assembly->complete());
    const pieces::RebuildResult rebuilt = a.assembly->finish_from_recovery();
    EXPECT_EQ(rebuilt.end, pieces::PassEnd::Done);
    EXPECT_EQ(rebuilt.rebuilt, std::vector<int>{1});
    a.file.reset();
    EXPECT_TRUE(readbytes(a.path) == series.original);
}

TEST(PieceAssembly, ARecoveryPieceOfAnotherSeriesIsRefused) {
    recoveryfixture::SeriesOnDisk series;
    recoveryfixture::write_series(series, {9000, 3000}, 1);
    recoveryfixture::SeriesOnDisk other;
    recoveryfixture::write_series(other, {8000, 3000}, 1);
    Assembly a;
    EXPECT_EQ(a.take(series.data_path(1), 1), Took::Placed);
    EXPECT_EQ(a.take_recovery(other, 1), Took::NotOfASeries);
    Assembly b;
    EXPECT_EQ(b.take_recovery(series, 1), Took::Parked);
    EXPECT_EQ(b.take_recovery(other, 1), Took::HeldAlready);
    // Once a manifest is known, a data piece must have the length it names.
    EXPECT_EQ(b.take(other.data_path(1), 1), Took::NotOfASeries);
    EXPECT_EQ(b.take(series.data_path(1), 1), Took::Placed);
}

}  // namespace
