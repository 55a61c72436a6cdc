/*
 * Checks the copying of a byte range from one file to the end of another. Positions count from 1
 * and both ends belong to the range, so last = first - 1 means length 0. pieceapp opens both files
 * by DOS-style name, while pieceapp_into works on handles already open, the destination's coming
 * from open_append. The result tells three endings apart: Appended, BeyondSource and Failed, the
 * last with a Fault naming the error and the file. Drive letters are mapped to temporary
 * directories before a test uses them, and a drive can be given a capacity to play a full medium.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "pattern.h"
#include "pieces/pieceapp.h"
#include "platform/dos/dos.h"
#include "platform/files/files.h"
#include "readbytes.h"
#include "tempdir.h"
#include "testconsole.h"
#include "testdrives.h"

using namespace tandrel::platform;
using namespace tandrel::pieces;

namespace {

class PieceApp : public ::testing::Test {
  protected:
    void SetUp() override { set_test_drives({{'C', dir.path().string()}}); }

    TempDir dir;
};

/// One copy: a source of `size` bytes, the range, and what the destination
/// holds before (nothing when it is missing).
struct CopyCase {
    // Shown by SCOPED_TRACE when a case fails. The fields below must satisfy first - 1 <= size, or
    // the substr that builds the expected bytes throws.
    const char* what;
    std::int64_t size;
    std::int64_t first;
    std::int64_t last;
    std::optional<std::string> before;
};

TEST_F(PieceApp, AppendsTheRangeToTheDestination) {
    const std::string header(15, 'H');
    // Lengths lie around the block size of 8191: 100 to 8290 is exactly one block and 100 to 8291
    // one byte more. The range 5 to 20000 has 19996 bytes, two blocks and a rest of 3614. In the
    // last case first is 101 in a file of 100 bytes, which is still allowed because the length is
    // 0.
    const CopyCase cases[] = {
        {"whole file, new destination", 20000, 1, 20000, std::nullopt},
        {"whole file, existing destination", 20000, 1, 20000, header},
        {"8191 bytes inside a longer source", 30000, 100, 8290, std::nullopt},
        {"8192 bytes inside a longer source", 30000, 100, 8291, header},
        {"exactly one block from the start", 8191, 1, 8191, std::nullopt},
        {"up to the end, not a multiple of 8191", 20000, 5, 20000, header},
        {"one byte", 10, 10, 10, std::nullopt},
        {"length 0 creates a missing destination", 100, 10, 9, std::nullopt},
        {"length 0 leaves an existing destination", 100, 101, 100, header},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string source = seededbytes(c.size);
        writebytes(dir / "SOURCE.DAT", source);
        // Removing a file that isn't there is no error, so this also works in the first round.
        // Without it a case that expects a missing destination would find the one left by the case
        // before.
        std::filesystem::remove(dir / "DEST.DAT");
        if (c.before) {
            writebytes(dir / "DEST.DAT", *c.before);
        }

        pieceapp("C:\\SOURCE.DAT", c.first, c.last, "C:\\DEST.DAT");

        // Turns the range into an offset from 0 and a length: 100 to 8290 becomes offset 99 and
        // 8191 bytes.
        const auto range = source.substr(static_cast<std::size_t>(c.first - 1),
                                         static_cast<std::size_t>(c.last - c.first + 1));
        ASSERT_TRUE(std::filesystem::exists(dir / "DEST.DAT"));
        EXPECT_EQ(readbytes(dir / "DEST.DAT"), c.before.value_or("") + range);
        EXPECT_EQ(readbytes(dir / "SOURCE.DAT"), source);
    }
}

TEST_F(PieceApp, SamePathAppendsTheRangeToItsOwnEnd) {
    const struct {
        const char* what;
        std::int64_t size;
        std::int64_t first;
        std::int64_t last;
    } cases[] = {
        {"short range", 1000, 11, 20},
        {"whole file over several blocks", 20000, 1, 20000},
        {"range of 8191 bytes at the end", 9000, 810, 9000},
        {"range of length 0", 1000, 501, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string old = seededbytes(c.size, 7);
        writebytes(dir / "SAME.DAT", old);

        // Source and destination are one file that grows while it is read. The copy has to stop at
        // the given last position and must not run on into the bytes it has just appended.
        pieceapp("C:\\SAME.DAT", c.first, c.last, "C:\\SAME.DAT");

        EXPECT_EQ(readbytes(dir / "SAME.DAT"),
                  old + old.substr(static_cast<std::size_t>(c.first - 1),
                                   static_cast<std::size_t>(c.last - c.first + 1)));
    }
}

TEST_F(PieceApp, OnlyTheFirst79CharactersNameTheFiles) {
    // "C:\" and 76 characters make 79; what follows is never looked at.
    const std::string source_name(76, 'S');
    const std::string destination_name(76, 'D');
    const std::string source = seededbytes(10000);
    writebytes(dir / source_name, source);

    pieceapp("C:\\" + source_name + "IGNORED", 1, 10000,
             "C:\\" + destination_name + "ALSO IGNORED");
    EXPECT_EQ(readbytes(dir / destination_name), source);

    // Paths that differ only beyond the 79th character are one file.
    pieceapp("C:\\" + source_name + ".ONE", 1, 100, "C:\\" + source_name + ".TWO");
    // The names ending in .ONE and .TWO are both cut back to the 76 letters S, so the file gets
    // its own first 100 bytes once more.
    EXPECT_EQ(readbytes(dir / source_name), source + source.substr(0, 100));
    // Two entries, the source and the first destination, show that no file was created under a
    // longer name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST_F(PieceApp, PositionsBeyond2GiBCopyExactly) {
    // The size is past what a signed 32-bit position can hold, and the range below starts before
    // 2^31 and ends after it, so the copy crosses that border.
    const std::int64_t size = (std::int64_t{1} << 31) + 20000;
    const std::string tail = seededbytes(30000, 3);
    {
        // A sparse file: only its last 30000 bytes are written.
        std::ofstream out(dir / "HUGE.DAT", std::ios::binary);
        out.seekp(size - 30000);
        out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
    }
    // The stream was closed at the end of the block above, so the size on disk is final here.
    ASSERT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(dir / "HUGE.DAT")), size);

    const std::int64_t first = (std::int64_t{1} << 31) - 5000;  // inside the written tail
    pieceapp("C:\\HUGE.DAT", first, size, "C:\\PART.DAT");

    // The tail begins at offset 2^31 - 10000 and the range at offset 2^31 - 5001, so the expected
    // bytes start 4999 into the tail and are 25001 long.
    EXPECT_EQ(readbytes(dir / "PART.DAT"),
              tail.substr(static_cast<std::size_t>(first - 1 - (size - 30000))));
}

/// The DOS error number a fault ends the dialogue with.
int dos_number(const Fault& fault) {
    // The system error is translated only when the fault carries no DOS number of its own.
    return fault.dos != 0 ? fault.dos : dos_error(fault.error, -1);
}

TEST_F(PieceApp, RangeBeyondTheSourceLeavesTheDestinationAsItWas) {
    writebytes(dir / "SOURCE.DAT", seededbytes(5000));
    writebytes(dir / "DEST.DAT", "kept as it is");

    // One byte too many is enough to refuse the whole range; the 5000 bytes that do exist are not
    // copied. The end must be checked before the destination is touched, or the second call would
    // leave an empty NEW.DAT.
    EXPECT_EQ(pieceapp("C:\\SOURCE.DAT", 1, 5001, "C:\\DEST.DAT").end, AppendEnd::BeyondSource);
    EXPECT_EQ(pieceapp("C:\\SOURCE.DAT", 4000, 5001, "C:\\NEW.DAT").end, AppendEnd::BeyondSource);

    EXPECT_EQ(readbytes(dir / "DEST.DAT"), "kept as it is");
    EXPECT_FALSE(std::filesystem::exists(dir / "NEW.DAT"));
}

TEST_F(PieceApp, FailedOpensComeBackWithTheirErrorNumbers) {
    writebytes(dir / "SOURCE.DAT", seededbytes(100));
    writebytes(dir / "LOCKED.DAT", "read-only");
    std::filesystem::permissions(dir / "LOCKED.DAT", std::filesystem::perms::owner_read);
    // Both copies are made while the table is filled, so the checks after the loop see the files
    // as the failed calls left them.
    const struct {
        const char* what;
        PieceAppResult result;
        int number;
        const char* file;
    } cases[] = {
        {"a missing source", pieceapp("C:\\NOSUCH.DAT", 1, 1, "C:\\DEST.DAT"), 2, "C:\\NOSUCH.DAT"},
        {"a destination that exists and cannot be opened",
         pieceapp("C:\\SOURCE.DAT", 1, 100, "C:\\LOCKED.DAT"), 5, "C:\\LOCKED.DAT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result.end, AppendEnd::Failed);
        EXPECT_EQ(dos_number(c.result.fault), c.number);
        EXPECT_EQ(c.result.fault.file, c.file);
    }
    // A missing source has to be noticed before the destination is created.
    EXPECT_FALSE(std::filesystem::exists(dir / "DEST.DAT"));
    EXPECT_EQ(readbytes(dir / "LOCKED.DAT"), "read-only");
}

TEST_F(PieceApp, AHeldDestinationGetsEveryRangeWhateverItsNameComesToLeadTo) {
    const std::string source = seededbytes(3000);
    writebytes(dir / "SOURCE.DAT", source);
    writebytes(dir / "DEST.DAT", "before:");
    FileHandle src;
    ASSERT_EQ(open_read((dir / "SOURCE.DAT").string(), src), 0);
    FileHandle held;
    // The first path is the real one that gets opened; the second is the DOS name under which a
    // fault would be reported.
    ASSERT_FALSE(open_append((dir / "DEST.DAT").string(), "C:\\DEST.DAT", held));

    EXPECT_EQ(pieceapp_into(*src, "C:\\SOURCE.DAT", 1, 1000, *held, "C:\\DEST.DAT").end,
              AppendEnd::Appended);
    // The name is given to another file: the held one still gets the ranges.
    std::filesystem::rename(dir / "DEST.DAT", dir / "MOVED.DAT");
    writebytes(dir / "DEST.DAT", "another file");
    // An open handle stays with its file through a rename, so this range follows the first into
    // MOVED.DAT. The two ranges meet at 1000 and 1001 and together make up the whole source.
    EXPECT_EQ(pieceapp_into(*src, "C:\\SOURCE.DAT", 1001, 3000, *held, "C:\\DEST.DAT").end,
              AppendEnd::Appended);
    // Position 3001 is one past the source, and the held file must not receive the part from 2000
    // to 3000 either.
    EXPECT_EQ(pieceapp_into(*src, "C:\\SOURCE.DAT", 2000, 3001, *held, "C:\\DEST.DAT").end,
              AppendEnd::BeyondSource);
    ASSERT_EQ(close_file(held), 0);

    EXPECT_EQ(readbytes(dir / "MOVED.DAT"), "before:" + source);
    EXPECT_EQ(readbytes(dir / "DEST.DAT"), "another file");
}

TEST_F(PieceApp, OpenAppendCreatesAMissingFileAndRefusesOneItCannotOpen) {
    writebytes(dir / "LOCKED.DAT", "read-only");
    std::filesystem::permissions(dir / "LOCKED.DAT", std::filesystem::perms::owner_read);
    FileHandle f;
    EXPECT_FALSE(open_append((dir / "NEW.DAT").string(), "C:\\NEW.DAT", f));
    EXPECT_TRUE(std::filesystem::exists(dir / "NEW.DAT"));
    f.reset();
    const Fault locked = open_append((dir / "LOCKED.DAT").string(), "C:\\LOCKED.DAT", f);
    // The operation is reported as Create even though the file already exists; callers can't tell
    // from it that the file was missing.
    EXPECT_EQ(locked.operation, Operation::Create);
    EXPECT_EQ(dos_number(locked), 5);
    EXPECT_EQ(locked.file, "C:\\LOCKED.DAT");
    EXPECT_EQ(readbytes(dir / "LOCKED.DAT"), "read-only");
}

TEST(PieceAppFullMedium, AWriteThatDoesNotFitIsError101) {
    const struct {
        std::int64_t size;
        std::int64_t capacity;
    } cases[] = {{12000, 5000}, {3000000, 1000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        TempDir source;
        TempDir medium;
        writebytes(source / "SOURCE.DAT", seededbytes(c.size));
        // In both cases the range is larger than the capacity of drive D, so the copy has to fail
        // on the destination while the source reads without trouble.
        set_test_drives({{'C', source.path().string()}, {'D', medium.path().string(), c.capacity}});

        const PieceAppResult result = pieceapp("C:\\SOURCE.DAT", 1, c.size, "D:\\PIECE.PR1");
        EXPECT_EQ(result.end, AppendEnd::Failed);
        EXPECT_EQ(dos_number(result.fault), 101);
        EXPECT_EQ(result.fault.file, "D:\\PIECE.PR1");
        // file_size throws for a missing file, so the piece that didn't fit must still be there
        // after the failure, no longer than the capacity.
        EXPECT_LE(static_cast<std::int64_t>(std::filesystem::file_size(medium / "PIECE.PR1")),
                  c.capacity);
    }
}

}  // namespace
