#include <gtest/gtest.h>

#include "pattern.h"
#include "pieces/pieceapp.h"
#include "pieces/pieceheader.h"
#include "pieces/piecesuffix.h"
#include "pieces/readheader.h"
#include "pieces/writeheader.h"
#include "platform/dos/dos.h"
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
        HeaderSize = 15;
    }

    TempDir dir;
};

/// The 15 bytes every piece starts with; `last` is the LastPiece byte.
std::string headerbytes(char last) {
    return std::string(
               "\x08TANDRELX\x04"
               "3.0 ",
               14) +
           last;
}

TEST_F(PieceHeaderFile, FirstAndLastPieceHeadersByteByByte) {
    prepareheader();
    writeheader("C:\\FIRST.PR1");
    PieceHeader.LastPiece = 1;
    writeheader("C:\\LAST.PR2");

    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"FIRST.PR1", headerbytes(0)}, {"LAST.PR2", headerbytes(1)}};
    for (const auto& c : cases) {
        const std::string got = readbytes(dir / c.name);
        ASSERT_EQ(got.size(), 15u) << c.name;
        for (std::size_t i = 0; i < 15; ++i) {
            EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(got[i])),
                      static_cast<int>(static_cast<unsigned char>(c.bytes[i])))
                << c.name << " byte " << i;
        }
    }
}

TEST_F(PieceHeaderFile, WriteheaderReplacesAnExistingFile) {
    writebytes(dir / "OLD.PR1", seededbytes(1000));
    prepareheader();
    writeheader("C:\\OLD.PR1");
    EXPECT_EQ(readbytes(dir / "OLD.PR1"), headerbytes(0));
}

/// Cuts `source` into `count` pieces as the cuts do and pastes them back as
/// the pastes do; returns the rebuilt bytes and the number of pieces read.
std::string cutandpaste(const TempDir& dir, const std::string& source, int count, int& read) {
    writebytes(dir / "SERIES.DAT", source);
    const auto size = static_cast<std::int64_t>(source.size());
    const std::int64_t length = size / count;
    prepareheader();
    for (int n = 1; n <= count; ++n) {
        const std::int64_t first = (n - 1) * length + 1;
        const std::int64_t last = n == count ? size : n * length;
        PieceHeader.LastPiece = n == count ? 1 : 0;
        const std::string piece = "C:\\SERIES" + piecesuffix(n);
        writeheader(piece);
        pieceapp("C:\\SERIES.DAT", first, last, piece);
    }

    prepareheader();
    PieceHeader.LastPiece = 0;  // what the pastes read must come from the files
    read = 0;
    for (int n = 1; n <= 99; ++n) {
        const std::string piece = "C:\\SERIES" + piecesuffix(n);
        readheader(piece);
        if (!validmagic()) {
            break;
        }
        ++read;
        const auto piecesize = static_cast<std::int64_t>(
            std::filesystem::file_size(dir / ("SERIES" + piecesuffix(n))));
        pieceapp(piece, HeaderSize + 1, piecesize, "C:\\REBUILT.DAT");
        if (PieceHeader.LastPiece == 1) {
            break;
        }
    }
    return readbytes(dir / "REBUILT.DAT");
}

TEST_F(PieceHeaderFile, SeriesOfPiecesPasteBackToTheSource) {
    for (const int count : {1, 12, 99}) {
        SCOPED_TRACE(count);
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            std::filesystem::remove(entry.path());
        }
        const std::string source = seededbytes(count * 9000 + 17, static_cast<unsigned>(count));
        int read = 0;
        EXPECT_EQ(cutandpaste(dir, source, count, read), source);
        EXPECT_EQ(read, count);

        // Every piece but the last is flagged 0, and piece n + 1 goes on where n ended.
        for (int n = 1; n <= count; ++n) {
            const std::string bytes = readbytes(dir / ("SERIES" + piecesuffix(n)));
            ASSERT_GE(bytes.size(), 15u);
            EXPECT_EQ(bytes.substr(0, 15), headerbytes(n == count ? 1 : 0)) << "piece " << n;
        }
    }
}

TEST_F(PieceHeaderFile, OnlyTheExactMagicIsValid) {
    const struct {
        const char* what;
        std::string header;
        bool valid;
    } cases[] = {
        {"as written", headerbytes(1), true},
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
        readheader("C:\\TEST.PR1");
        EXPECT_EQ(validmagic(), c.valid);
        EXPECT_EQ(PieceHeader.LastPiece, 1);
    }
}

TEST_F(PieceHeaderFile, AHeaderOnlyPieceAppendsNothing) {
    writebytes(dir / "EMPTY.PR1", headerbytes(1));
    writebytes(dir / "REBUILT.DAT", "before");

    readheader("C:\\EMPTY.PR1");
    ASSERT_TRUE(validmagic());
    pieceapp("C:\\EMPTY.PR1", HeaderSize + 1, 15, "C:\\REBUILT.DAT");
    pieceapp("C:\\EMPTY.PR1", HeaderSize + 1, 15, "C:\\NEW.DAT");

    EXPECT_EQ(readbytes(dir / "REBUILT.DAT"), "before");
    EXPECT_TRUE(std::filesystem::exists(dir / "NEW.DAT"));
    EXPECT_EQ(readbytes(dir / "NEW.DAT"), "");
}

TEST_F(PieceHeaderFile, FailuresEndTheProgramWithTheirErrorNumber) {
    TempDir full;
    writebytes(dir / "SHORT.PR1", headerbytes(1).substr(0, 10));
    set_test_drives({{'C', dir.path().string()}, {'D', full.path().string(), 10}});
    prepareheader();

    EXPECT_EXIT(
        {
            screentostderr("\n");
            readheader("C:\\SHORT.PR1");
        },
        ::testing::ExitedWithCode(100), "Runtime error 100");
    EXPECT_EXIT(
        {
            screentostderr("\n");
            readheader("C:\\MISSING.PR1");
        },
        ::testing::ExitedWithCode(2), "Runtime error 2");
    EXPECT_EXIT(
        {
            screentostderr("\n");
            writeheader("D:\\PIECE.PR1");
        },
        ::testing::ExitedWithCode(101), "Runtime error 101");
}

}  // namespace
