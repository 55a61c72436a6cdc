// The cut of a stream read once: pieces front to back as large as their
// places take, the last one flagged once the stream has ended (also when it
// ends exactly at a piece's end), nothing made for an empty stream, a
// stream too long for the most pieces stopped before the piece past them,
// and the digests of the pieces and of the stream worked out as it passes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "pattern.h"
#include "piecefile.h"
#include "pieces/piecesuffix.h"
#include "pieces/streamcut.h"
#include "platform/files/file.h"
#include "readbytes.h"
#include "recoveryseriesfixture.h"
#include "tempdir.h"

namespace {

using namespace tandrel;
using pieces::StreamEnd;

/// Places in one directory, piece `n` taking `room(n)` data bytes; each
/// piece as the front end heard of it, the file as it was then.
class DirectoryPlaces : public pieces::StreamPlaces {
  public:
    DirectoryPlaces(fs::path dir, std::function<std::int64_t(int)> room)
        : dir_(std::move(dir)), room_(std::move(room)) {}

    // The number is noted before the stop is looked at, so `asked` also holds the number of a
    // piece that was refused.
    bool place(int number, pieces::PiecePlace& place) override {
        asked.push_back(number);
        if (number == stop_at) {
            return false;
        }
        place.name = "film" + pieces::piecesuffix(number);
        place.path = (dir_ / place.name).string();
        place.room = room_(number);
        return true;
    }
    // The file is read back during the call, not after the cut: a flag or byte written later would
    // be missing from this copy and show up in the comparison.
    void done(const pieces::StreamPiece& piece) override {
        done_files.push_back(readbytes(piece.path));
        done_last.push_back(piece.last);
    }

    // Pieces count from 1, so 0 matches none of them and the cut is never stopped.
    int stop_at = 0;
    std::vector<int> asked;
    std::vector<std::string> done_files;
    std::vector<bool> done_last;

  private:
    fs::path dir_;
    std::function<std::int64_t(int)> room_;
};

/// Cuts `stream`, written into a pipe in bursts of `burst` bytes.
pieces::StreamCutResult cut(const std::string& stream, DirectoryPlaces& places,
                            std::size_t burst = 4093, int most = pieces::MaxPieces) {
    // `ends[0]` is the end the cut reads from, `ends[1]` the one the writer thread fills and
    // closes.
    int ends[2];
    EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
    // A pipe holds a limited number of bytes, so a long stream written from this thread before the
    // cut began to read would block for good. The writer borrows `stream`, `burst` and `ends` by
    // reference and must be joined before they go.
    std::thread writer([&] {
        for (std::size_t at = 0; at < stream.size(); at += burst) {
            // The last burst takes what is left: 31 bytes in bursts of 7 go out as 7, 7, 7, 7 and
            // 3.
            const std::size_t n = std::min(burst, stream.size() - at);
            EXPECT_EQ(write(ends[1], stream.data() + at, n), static_cast<ssize_t>(n));
        }
        // The reader sees the end of the stream only once the write end is closed; without this
        // the cut would wait for more bytes.
        close(ends[1]);
    });
    platform::File file;
    file.stream = true;
    platform::FileHandle input;
    EXPECT_EQ(platform::hold(ends[0], file, input), 0);
    pieces::StreamCutJob job;
    job.input = input.get();
    job.input_name = "standard input";
    job.places = &places;
    job.digests = pieces::StreamDigests::Yes;
    job.most_pieces = most;
    const pieces::StreamCutResult result = pieces::cut_stream(job);
    // `input` is still open here, so a cut that gave up early does not break the pipe under the
    // writer. What such a cut leaves unread has to fit in the pipe, or the join would wait
    // forever; the tests that end early send 31 bytes at most.
    writer.join();
    return result;
}

using piecefile::header;

TEST(StreamCut, PiecesFrontToBackTheLastFlaggedOnceTheStreamHasEnded) {
    // 262144 bytes. The cases built on it place piece ends just before, and exactly at, multiples
    // of this size. With room for Chunk - 1, three full pieces take 3 * Chunk - 3 of the 3 * Chunk
    // + 17 bytes, which leaves 20 for the fourth.
    constexpr std::int64_t Chunk = 256 << 10;
    const struct {
        const char* what;
        std::int64_t size;
        std::function<std::int64_t(int)> room;
        std::vector<std::int64_t> lengths;
    } cases[] = {
        {"the last piece shorter", 1000, [](int) { return 300; }, {300, 300, 300, 100}},
        {"a stream that ends where a piece is full makes no empty piece",
         900,
         [](int) { return 300; },
         {300, 300, 300}},
        {"one byte", 1, [](int) { return 300; }, {1}},
        {"exactly one piece", 300, [](int) { return 300; }, {300}},
        {"each piece as large as its place",
         20,
         [](int n) { return n == 1 ? 5 : 7; },
         {5, 7, 7, 1}},
        {"pieces across the chunks the stream is read in",
         3 * Chunk + 17,
         [](int) { return Chunk - 1; },
         {Chunk - 1, Chunk - 1, Chunk - 1, 20}},
        {"a piece ending with a chunk, then the stream",
         2 * Chunk,
         [](int) { return Chunk; },
         {Chunk, Chunk}},
        {"more than the chunks of the pool",
         5 << 20,
         [](int) { return 1 << 20; },
         {1 << 20, 1 << 20, 1 << 20, 1 << 20, 1 << 20}},
    };
    // Each case gets a directory and places of its own, so neither files nor recorded calls carry
    // over to the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const std::string stream = patternbytes(0, c.size);
        DirectoryPlaces places(tmp.path(), c.room);
        const auto result = cut(stream, places);
        ASSERT_EQ(result.end, StreamEnd::Cut) << result.fault.error;
        EXPECT_EQ(result.size, c.size);
        // This digest covers the bytes of the stream alone, without the headers put in front of
        // the pieces.
        EXPECT_EQ(result.sha256, recoveryfixture::sha256_hex(stream));
        // The loop below indexes by the expected lengths, so a wrong count has to end the test
        // here.
        ASSERT_EQ(result.pieces.size(), c.lengths.size());
        ASSERT_EQ(result.piece_sha256.size(), c.lengths.size());
        EXPECT_EQ(result.made.size(), c.lengths.size());
        // Where the current piece starts in the stream. For the lengths 5, 7, 7 and 1 it runs
        // through 0, 5, 12 and 19.
        std::int64_t offset = 0;
        for (std::size_t i = 0; i < c.lengths.size(); ++i) {
            const bool last = i + 1 == c.lengths.size();
            const auto& piece = result.pieces[i];
            EXPECT_EQ(piece.number, static_cast<int>(i) + 1);
            EXPECT_EQ(piece.length, c.lengths[i]);
            EXPECT_EQ(piece.last, last);
            const std::string file = readbytes(piece.path);
            const std::string expected =
                header(last) + stream.substr(static_cast<std::size_t>(offset),
                                             static_cast<std::size_t>(c.lengths[i]));
            EXPECT_TRUE(file == expected) << "piece " << piece.number;
            // A piece's digest covers its whole file, header included, so the last piece's digest
            // must be that of the file with the flag already set.
            EXPECT_EQ(result.piece_sha256[i], recoveryfixture::sha256_hex(expected))
                << "piece " << piece.number;
            // The front end hears of a piece once it is whole and flagged.
            EXPECT_TRUE(places.done_files[i] == expected) << "piece " << piece.number;
            offset += c.lengths[i];
        }
        // A piece is asked for only once its first byte has come.
        EXPECT_EQ(places.asked.size(), c.lengths.size());
    }
}

// With no first byte there is no reason to ask for a place, so the front end is not called and the
// directory stays empty.
TEST(StreamCut, AnEmptyStreamMakesNothing) {
    TempDir tmp;
    DirectoryPlaces places(tmp.path(), [](int) { return 300; });
    const auto result = cut("", places);
    EXPECT_EQ(result.end, StreamEnd::Empty);
    EXPECT_TRUE(result.made.empty());
    EXPECT_TRUE(places.asked.empty());
    EXPECT_TRUE(fs::is_empty(tmp.path()));
}

// Three pieces of 10 bytes take 30 bytes exactly, which is still a complete cut. Byte 31 would
// open a fourth piece, so the cut ends as TooLong with the three full pieces kept.
TEST(StreamCut, TheCutEndsBeforeThePiecePastTheMostAndNoPieceIsLast) {
    const struct {
        std::int64_t size;
        StreamEnd end;
        std::size_t pieces;
    } cases[] = {
        {30, StreamEnd::Cut, 3},
        {31, StreamEnd::TooLong, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        TempDir tmp;
        DirectoryPlaces places(tmp.path(), [](int) { return 10; });
        // Bursts of 7 do not line up with pieces of 10, so a burst can hold the end of one piece
        // and the start of the next.
        const auto result = cut(patternbytes(0, c.size), places, 7, 3);
        EXPECT_EQ(result.end, c.end);
        ASSERT_EQ(result.pieces.size(), c.pieces);
        EXPECT_EQ(result.made.size(), c.pieces);
        // In the TooLong case the third piece is full but more of the stream follows it, so it
        // must not carry the flag of a last piece.
        EXPECT_EQ(result.pieces.back().last, c.end == StreamEnd::Cut);
        // The limit is checked before a place is sought: the front end never hears of piece 4.
        EXPECT_EQ(places.asked.size(), c.pieces);
    }
}

// Of 25 bytes the first 10 fill piece 1, and the refusal comes when piece 2 is asked for. Piece 1
// stays on disk and is reported, unflagged because the stream had not ended; nothing is left of
// piece 2.
TEST(StreamCut, AFrontEndThatStopsGetsTheCompletePiecesBack) {
    TempDir tmp;
    DirectoryPlaces places(tmp.path(), [](int) { return 10; });
    places.stop_at = 2;
    const auto result = cut(patternbytes(0, 25), places);
    EXPECT_EQ(result.end, StreamEnd::Stopped);
    ASSERT_EQ(result.pieces.size(), 1U);
    EXPECT_FALSE(result.pieces[0].last);
    EXPECT_EQ(readbytes(result.pieces[0].path), header(false) + patternbytes(0, 10));
    EXPECT_EQ(result.made, std::vector<std::string>{result.pieces[0].path});
}

TEST(StreamCut, APieceThatCannotBeMadeFailsTheCutNamingIt) {
    TempDir tmp;
    // The directory "gone" is never created, so making the first file in it fails.
    DirectoryPlaces places(tmp / "gone", [](int) { return 10; });
    const auto result = cut(patternbytes(0, 25), places);
    EXPECT_EQ(result.end, StreamEnd::Failed);
    EXPECT_EQ(result.fault.operation, platform::Operation::Create);
    // The fault carries the name the place gave, not the full path.
    EXPECT_EQ(result.fault.file, "film.pr1");
    EXPECT_TRUE(result.made.empty());
}

}  // namespace
