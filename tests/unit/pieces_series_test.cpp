/*
 * Checks how piece files are recognised on disk and gathered into a series. read_piece judges a
 * single file by its first 15 bytes and its kind, read_series collects the numbered files of one
 * base name, and series_problems lists what stands in the way of pasting them. find_series goes
 * from a name the user might give to the directory and base name. The tests write small files into
 * a temporary directory of their own and compare the answers.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "piecefile.h"
#include "pieces/series.h"
#include "readbytes.h"
#include "tempdir.h"

namespace {

using namespace tandrel;
using pieces::PieceState;
using pieces::Problem;

// Fourteen bytes: a length byte, eight of magic, another length byte and four of version text. The
// flag for the last piece follows as the fifteenth. The literal is split because a hex escape
// takes in all hex digits after it, so the 3 of the version would otherwise become part of \x04.
const std::string Header = std::string(
    "\x08TANDRELX\x04"
    "3.0 ",
    14);

TEST(SeriesReader, TellsWhatEachFileIsAsAPiece) {
    TempDir dir;
    const struct {
        const char* what;
        std::string bytes;
        PieceState state;
        bool last;
    } cases[] = {
        {"a piece", Header + '\0' + "data", PieceState::Sound, false},
        {"the last piece", Header + '\x01' + "data", PieceState::Sound, true},
        {"a header only", Header + '\x01', PieceState::Sound, true},
        {"other version text",
         std::string("\x08TANDRELX\x04"
                     "9.9x\x01",
                     15),
         PieceState::Sound, true},
        {"lower-case magic",
         std::string("\x08tandrelx\x04"
                     "3.0 \x01",
                     15),
         PieceState::Foreign, false},
        {"length byte 9 before the magic",
         std::string("\x09TANDRELX\x04"
                     "3.0 \x01",
                     15),
         PieceState::Foreign, false},
        {"length byte 7 before the magic",
         std::string("\x07TANDRELX\x04"
                     "3.0 \x01",
                     15),
         PieceState::Foreign, false},
        {"cut inside the header", Header.substr(0, 11), PieceState::Truncated, false},
        {"empty", "", PieceState::Truncated, false},
        {"short and foreign", "hello", PieceState::Foreign, false},
        {"long and foreign", std::string(40, 'x'), PieceState::Foreign, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writebytes(dir / "f.pr1", c.bytes);
        const auto p = pieces::read_piece((dir / "f.pr1").string(), "f.pr1", 1);
        EXPECT_EQ(p.state, c.state);
        EXPECT_EQ(p.last, c.last);
        // The size is reported for foreign and truncated files as well.
        EXPECT_EQ(p.file_size, static_cast<std::int64_t>(c.bytes.size()));
    }
    EXPECT_EQ(pieces::read_piece((dir / "none").string(), "none", 1).state, PieceState::Missing);
    EXPECT_EQ(pieces::read_piece(dir.path().string(), "dir", 1).state, PieceState::NotRegular);
}

TEST(SeriesReader, AFifoIsRefusedAtOnceNotWaitedOn) {
    TempDir dir;
    // Nothing ever opens the other end, so a plain blocking open for reading would hang the test
    // here.
    ASSERT_EQ(mkfifo((dir / "f.pr1").c_str(), 0644), 0);
    EXPECT_EQ(pieces::read_piece((dir / "f.pr1").string(), "f.pr1", 1).state,
              PieceState::NotRegular);
}

/// Writes pieces with the given numbers; `last` is flagged last.
void pieces_of(const TempDir& dir, const std::string& base, std::initializer_list<int> numbers,
               int last) {
    for (int n : numbers) {
        // The suffix keeps to three characters after the dot up to 99: piece 9 is .pr9 and piece
        // 10 is .p10.
        const std::string suffix = n < 10 ? ".pr" + std::to_string(n) : ".p" + std::to_string(n);
        // With last 0 no number matches, and so no piece gets the flag.
        writebytes(dir / (base + suffix),
                   Header + (n == last ? '\x01' : '\0') + "d" + std::to_string(n));
    }
}

TEST(SeriesReader, NamesWhatKeepsASeriesFromBeingPasted) {
    const struct {
        const char* what;
        std::initializer_list<int> numbers;
        int last;
        std::vector<std::pair<Problem, int>> problems;
    } cases[] = {
        {"complete", {1, 2, 3}, 3, {}},
        {"a gap", {1, 3}, 3, {{Problem::Unsound, 2}}},
        {"none flagged last", {1, 2}, 0, {{Problem::NoLast, 3}}},
        {"nothing there", {}, 0, {{Problem::Unsound, 1}}},
        {"a piece beyond the last",
         {1, 2, 3, 5},
         2,
         {{Problem::BeyondLast, 3}, {Problem::BeyondLast, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        pieces_of(dir, "film", c.numbers, c.last);
        const auto series = pieces::read_series(dir.path().string(), "film");
        std::vector<std::pair<Problem, int>> found;
        for (const auto& p : pieces::series_problems(series, pieces::Beyond::Report)) {
            // Kept in the order reported, which the comparison checks along with the contents.
            found.emplace_back(p.problem, p.number);
        }
        EXPECT_EQ(found, c.problems);
    }
}

TEST(SeriesReader, ANameFindsItsOwnSeriesBesideOneOfAShorterName) {
    TempDir dir;
    pieces_of(dir, "backup.tar", {1, 2, 3}, 3);
    // The shorter name is a prefix of the longer, and the two series differ in length so that they
    // can be told apart.
    pieces_of(dir, "backup", {1, 2}, 2);
    const std::string d = dir.path().string();
    const struct {
        std::string named;
        std::string base;
    } cases[] = {
        {d + "/backup.tar", "backup.tar"}, {d + "/backup.tar.pr2", "backup.tar"},
        {d + "/backup", "backup"},         {d + "/backup.tar.gz", "backup.tar"},
        {d + "/backup.sha256", "backup"},  {d + "/other.mkv", "other.mkv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        const auto name = pieces::find_series(c.named);
        EXPECT_EQ(name.dir, d);
        EXPECT_EQ(name.base, c.base);
    }
    // The series beside it ends at 2, so 3 shows that the right files were read.
    EXPECT_EQ(pieces::read_series(d, "backup.tar").last, 3);
}

}  // namespace
