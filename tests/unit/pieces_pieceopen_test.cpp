/*
 * Checks that a piece looked at earlier is recognised, or not, when it is used later. Each case
 * writes a small piece into a fresh directory, records it with read_piece, changes the directory
 * and then compares the outcome. The first test makes the change before the piece is reopened, the
 * second while the reopened file is still held.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "pieces/pieceopen.h"
#include "readbytes.h"
#include "tempdir.h"

namespace {

using namespace tandrel;
using pieces::Reopen;

// A 15-byte header and four bytes of data. The length is given because the header ends in a zero
// byte, where a plain C string would stop. The literal is split after `\x04` since the escape
// would otherwise take in the digit 3.
const std::string Piece = std::string(
                              "\x08TANDRELX\x04"
                              "3.0 \x00",
                              15) +
                          "data";

TEST(ReopenPiece, OpensOnlyTheFileThatWasFoundWithItsHeader) {
    const struct {
        const char* what;
        void (*change)(const TempDir&);
        Reopen state;
    } cases[] = {
        {"untouched", [](const TempDir&) {}, Reopen::Same},
        {"grown in place", [](const TempDir& d) { writebytes(d / "f.pr1", Piece + "x"); },
         Reopen::Changed},
        {"changed in place",
         [](const TempDir& d) {
             // Bytes and length stay as they were, so the time of last writing alone gives this
             // change away.
             const auto when = std::filesystem::last_write_time(d / "f.pr1");
             std::filesystem::last_write_time(d / "f.pr1", when + std::chrono::seconds(1));
         },
         Reopen::Changed},
        {"flagged last since",
         [](const TempDir& d) {
             std::string bytes = Piece;
             // Byte 14 is the last of the header; the file keeps its length.
             bytes[14] = 1;
             writebytes(d / "f.pr1", bytes);
         },
         Reopen::Changed},
        {"replaced by a copy",
         [](const TempDir& d) {
             // The copy has the same bytes but is another file, and the rename puts it under the
             // old name.
             writebytes(d / "new", Piece);
             std::filesystem::rename(d / "new", d / "f.pr1");
         },
         Reopen::Changed},
        {"removed", [](const TempDir& d) { std::filesystem::remove(d / "f.pr1"); }, Reopen::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writebytes(dir / "f.pr1", Piece);
        const auto found = pieces::read_piece((dir / "f.pr1").string(), "f.pr1", 1);
        ASSERT_TRUE(found.sound());
        c.change(dir);
        const pieces::ReopenedPiece opened = pieces::reopen_piece(found);
        EXPECT_EQ(opened.state, c.state);
        // A changed piece yields neither a file nor an error number; the error is kept for a file
        // that could not be opened.
        EXPECT_EQ(opened.file != nullptr, c.state == Reopen::Same);
        EXPECT_EQ(opened.error != 0, c.state == Reopen::Failed);
    }
}

TEST(StillFound, FailsOnceTheNameLeadsElsewhereOrTheFileChanged) {
    const struct {
        const char* what;
        void (*change)(const TempDir&);
        bool found;
    } cases[] = {
        {"untouched", [](const TempDir&) {}, true},
        {"renamed away", [](const TempDir& d) { std::filesystem::rename(d / "f.pr1", d / "g"); },
         false},
        {"replaced by a copy",
         [](const TempDir& d) {
             writebytes(d / "new", Piece);
             std::filesystem::rename(d / "new", d / "f.pr1");
         },
         false},
        {"cut short in place",
         [](const TempDir& d) { std::filesystem::resize_file(d / "f.pr1", 16); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writebytes(dir / "f.pr1", Piece);
        const auto found = pieces::read_piece((dir / "f.pr1").string(), "f.pr1", 1);
        const pieces::ReopenedPiece opened = pieces::reopen_piece(found);
        // The open file is dereferenced below, so the test must stop here if there is none.
        ASSERT_EQ(opened.state, Reopen::Same);
        c.change(dir);
        EXPECT_EQ(pieces::still_found(found, *opened.file), c.found);
    }
}

}  // namespace
