/*
 * Checks the 15-byte header in front of a piece and the way a cut file is joined again. Writing
 * takes three steps: writeheader creates the file with its last flag at 0, pieceapp appends the
 * data behind it, and flag_last sets the flag on the final piece. Reading runs the other way:
 * readheader fills a header, has_magic decides whether the file is a piece, and pieceapp copies
 * what follows the header. PieceHeader and HeaderSize are declared outside these tests and shared
 * by them, and paths on drive C land in the fixture's temporary directory.
 */
#include <gtest/gtest.h>

#include "pattern.h"
#include "pieces/pieceapp.h"
#include "pieces/pieceheader.h"
#include "pieces/piecesuffix.h"
#include "pieces/piecewrite.h"
#include "platform/dos/dos.h"
#include "platform/files/files.h"
#include "readbytes.h"
#include "tempdir.h"
#include "testconsole.h"
#include "testdrives.h"

using namespace tandrel::platform;
using namespace tandrel::pieces;

namespace {

class PieceHeaderFile : public ::testing::Test {
  protected:
    void SetUp() override {
        set_test_drives({{'C', dir.path().string()}});
        // One length byte, 8 letters, one length byte, 4 version characters and the last flag make
        // 15. Data therefore starts at position HeaderSize + 1 = 16, counting from 1.
        HeaderSize = 15;
    }

    TempDir dir;
};

/// The 15 bytes every piece starts with; `last` is the LastPiece byte.
std::string expected_header(char last) {
    // The literal is split after \x04 because a hex escape swallows all hex digits that follow,
    // and the 3 of the version would become part of it.
    return std::string(
               "\x08TANDRELX\x04"
               "3.0 ",
               14) +
           last;
}

/// The DOS error number a fault ends the dialogue with.
int dos_number(const Fault& fault) {
    // A nonzero dos number takes precedence; 0 means that the number has to be derived from the
    // system error instead.
    return fault.dos != 0 ? fault.dos : dos_error(fault.error, -1);
}

TEST_F(PieceHeaderFile, FirstAndLastPieceHeadersByteByByte) {
    PieceHeader = piece_header(Last::No);
    // A Fault tests true when something went wrong, so ASSERT_FALSE demands success here and in
    // the tests below.
    ASSERT_FALSE(writeheader("C:\\FIRST.PR1", PieceHeader));
    PieceHeader.LastPiece = 1;
    ASSERT_FALSE(writeheader("C:\\LAST.PR2", PieceHeader));
    // The last piece is flagged only once its data is in.
    EXPECT_EQ(readbytes(dir / "LAST.PR2"), expected_header(0));
    ASSERT_FALSE(flag_last("C:\\LAST.PR2"));

    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"FIRST.PR1", expected_header(0)}, {"LAST.PR2", expected_header(1)}};
    for (const auto& c : cases) {
        const std::string got = readbytes(dir / c.name);
        ASSERT_EQ(got.size(), 15u) << c.name;
        for (std::size_t i = 0; i < 15; ++i) {
            // Going through unsigned char makes a mismatch print as a byte value from 0 to 255
            // rather than as a control character or a negative number.
            EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(got[i])),
                      static_cast<int>(static_cast<unsigned char>(c.bytes[i])))
                << c.name << " byte " << i;
        }
    }
}

TEST_F(PieceHeaderFile, WriteheaderReplacesAnExistingFile) {
    writebytes(dir / "OLD.PR1", seededbytes(1000));
    PieceHeader = piece_header(Last::No);
    // The old 1000 bytes must be gone entirely: a header written over their start would leave 985
    // of them behind.
    ASSERT_FALSE(writeheader("C:\\OLD.PR1", PieceHeader));
    EXPECT_EQ(readbytes(dir / "OLD.PR1"), expected_header(0));
}

/// Cuts `source` into `count` pieces as the cuts do and pastes them back as
/// the pastes do; returns the rebuilt bytes and the number of pieces read.
std::string cut_and_paste(const TempDir& dir, const std::string& source, int count, int& read) {
    writebytes(dir / "SERIES.DAT", source);
    const auto size = static_cast<std::int64_t>(source.size());
    // Integer division leaves a remainder that goes to the last piece. For 12 pieces of 108017
    // bytes the length is 9001; piece 12 runs from 99012 to 108017 and has 9006 bytes.
    const std::int64_t length = size / count;
    PieceHeader = piece_header(Last::No);
    for (int n = 1; n <= count; ++n) {
        const std::int64_t first = (n - 1) * length + 1;
        const std::int64_t last = n == count ? size : n * length;
        PieceHeader.LastPiece = n == count ? 1 : 0;
        const std::string piece = "C:\\SERIES" + piecesuffix(n);
        EXPECT_FALSE(writeheader(piece, PieceHeader));
        EXPECT_EQ(pieceapp("C:\\SERIES.DAT", first, last, piece).end, AppendEnd::Appended);
        if (PieceHeader.LastPiece == 1) {
            EXPECT_FALSE(flag_last(piece));
        }
    }

    PieceHeader = piece_header(Last::No);
    PieceHeader.LastPiece = 0;  // what the pastes read must come from the files
    read = 0;
    // The loop isn't told the count: it ends at the piece flagged last, so a flag set too early or
    // not at all shows up in `read`.
    for (int n = 1; n <= 99; ++n) {
        const std::string piece = "C:\\SERIES" + piecesuffix(n);
        EXPECT_FALSE(readheader(piece, PieceHeader));
        if (!has_magic(PieceHeader)) {
            break;
        }
        ++read;
        const auto piece_size = static_cast<std::int64_t>(
            std::filesystem::file_size(dir / ("SERIES" + piecesuffix(n))));
        // Starting at HeaderSize + 1 keeps the header out of the rebuilt file. The first append
        // creates REBUILT.DAT and later ones extend it, so pieces must be pasted in ascending
        // order.
        EXPECT_EQ(pieceapp(piece, HeaderSize + 1, piece_size, "C:\\REBUILT.DAT").end,
                  AppendEnd::Appended);
        if (PieceHeader.LastPiece == 1) {
            break;
        }
    }
    return readbytes(dir / "REBUILT.DAT");
}

TEST_F(PieceHeaderFile, SeriesOfPiecesPasteBackToTheSource) {
    for (const int count : {1, 12, 99}) {
        SCOPED_TRACE(count);
        // The directory is emptied for each count because pasting appends: a REBUILT.DAT left by
        // the previous round would stay in front of the new bytes.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            std::filesystem::remove(entry.path());
        }
        const std::string source = seededbytes(count * 9000 + 17, static_cast<unsigned>(count));
        int read = 0;
        EXPECT_EQ(cut_and_paste(dir, source, count, read), source);
        EXPECT_EQ(read, count);

        // Every piece but the last is flagged 0, and piece n + 1 goes on where n ended.
        for (int n = 1; n <= count; ++n) {
            const std::string bytes = readbytes(dir / ("SERIES" + piecesuffix(n)));
            ASSERT_GE(bytes.size(), 15u);
            EXPECT_EQ(bytes.substr(0, 15), expected_header(n == count ? 1 : 0)) << "piece " << n;
        }
    }
}

TEST_F(PieceHeaderFile, OnlyTheExactMagicIsValid) {
    const struct {
        const char* what;
        std::string header;
        bool valid;
    } cases[] = {
        {"as written", expected_header(1), true},
        {"another version text",
         std::string("\x08TANDRELX\x03"
                     "9.9z\x01",
                     15),
         true},
        {"magic in lower case",
         std::string("\x08tandrelx\x04"
                     "3.0 \x01",
                     15),
         false},
        {"magic length 7",
         std::string("\x07TANDRELX\x04"
                     "3.0 \x01",
                     15),
         false},
        {"one letter changed",
         std::string("\x08TANDRELY\x04"
                     "3.0 \x01",
                     15),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writebytes(dir / "TEST.PR1", c.header + "data");
        // Reading succeeds for any file long enough to hold a header, whatever its magic, so
        // callers must ask has_magic separately before using the fields.
        ASSERT_FALSE(readheader("C:\\TEST.PR1", PieceHeader));
        EXPECT_EQ(has_magic(PieceHeader), c.valid);
        EXPECT_EQ(PieceHeader.LastPiece, 1);
    }
}

TEST_F(PieceHeaderFile, AHeaderOnlyPieceAppendsNothing) {
    writebytes(dir / "EMPTY.PR1", expected_header(1));
    writebytes(dir / "REBUILT.DAT", "before");

    ASSERT_FALSE(readheader("C:\\EMPTY.PR1", PieceHeader));
    ASSERT_TRUE(has_magic(PieceHeader));
    // The range 16 to 15 has length 0. It counts as appended: an existing destination keeps its
    // bytes, and a missing one is created empty.
    EXPECT_EQ(pieceapp("C:\\EMPTY.PR1", HeaderSize + 1, 15, "C:\\REBUILT.DAT").end,
              AppendEnd::Appended);
    EXPECT_EQ(pieceapp("C:\\EMPTY.PR1", HeaderSize + 1, 15, "C:\\NEW.DAT").end,
              AppendEnd::Appended);

    EXPECT_EQ(readbytes(dir / "REBUILT.DAT"), "before");
    EXPECT_TRUE(std::filesystem::exists(dir / "NEW.DAT"));
    EXPECT_EQ(readbytes(dir / "NEW.DAT"), "");
}

TEST_F(PieceHeaderFile, FailuresComeBackWithTheirErrorNumberOperationAndFile) {
    TempDir full;
    writebytes(dir / "SHORT.PR1", expected_header(1).substr(0, 10));
    // Drive D gets a capacity of 10 bytes, less than the 15 of a header, so writeheader runs out
    // of room there.
    set_test_drives({{'C', dir.path().string()}, {'D', full.path().string(), 10}});
    PieceHeader = piece_header(Last::No);
    // The calls run while this table is built and each row keeps the Fault it got; the loop below
    // merely compares.
    const struct {
        const char* what;
        Fault fault;
        int number;
        Operation operation;
        const char* file;
    } cases[] = {
        {"a file shorter than a header", readheader("C:\\SHORT.PR1", PieceHeader), 100,
         Operation::Read, "C:\\SHORT.PR1"},
        {"no such file", readheader("C:\\MISSING.PR1", PieceHeader), 2, Operation::Open,
         "C:\\MISSING.PR1"},
        {"a full medium", writeheader("D:\\PIECE.PR1", PieceHeader), 101, Operation::Write,
         "D:\\PIECE.PR1"},
        {"no such directory", writeheader("C:\\NODIR\\PIECE.PR1", PieceHeader), 3,
         Operation::Create, "C:\\NODIR\\PIECE.PR1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dos_number(c.fault), c.number);
        EXPECT_EQ(c.fault.operation, c.operation);
        EXPECT_EQ(c.fault.file, c.file);
    }
}

}  // namespace
