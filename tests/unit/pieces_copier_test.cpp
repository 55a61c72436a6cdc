/*
 * Copies byte ranges between two temporary files with pieces::copy_range and checks the
 * destination's bytes, the reported count and the end state against plain string slices. Files
 * owns the directory and both handles, which have to be open before its copy lends them to a job.
 * The cases cover complete copies, a source shorter than asked, a destination that refuses writes,
 * and a sparse source.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "pattern.h"
#include "pieces/copier.h"
#include "readbytes.h"
#include "tempdir.h"

namespace {

using namespace tandrel;
using pieces::CopyEnd;

/// An open source and destination in a temporary directory.
struct Files {
    TempDir dir;
    platform::FileHandle source;
    platform::FileHandle destination;

    // A failed assertion leaves only this function, so the calling test still goes on. Both files
    // are written before they are opened, and `before` becomes the destination's earlier contents.
    void open(std::string_view bytes, std::string_view before = {}) {
        writebytes(dir / "src", bytes);
        writebytes(dir / "dst", before);
        ASSERT_EQ(platform::open_read((dir / "src").string(), source), 0);
        ASSERT_EQ(platform::open_readwrite((dir / "dst").string(), destination), 0);
    }
    pieces::CopyResult copy(std::int64_t offset, std::int64_t length, std::int64_t at,
                            pieces::Holes holes = pieces::Holes::Keep) {
        pieces::CopyBuffer buffer;
        pieces::CopyJob job;
        job.source = source.get();
        job.source_name = "src";
        job.offset = offset;
        job.length = length;
        job.destination = destination.get();
        job.destination_name = "dst";
        job.at = at;
        job.holes = holes;
        return pieces::copy_range(job, buffer);
    }
};

TEST(Copier, WritesTheStretchAtItsPlace) {
    const struct {
        const char* what;
        std::int64_t size, offset, length;
        std::string before;
    } cases[] = {
        {"whole file into an empty one", 3'000'000, 0, 3'000'000, ""},
        {"after a header", 3'000'000, 0, 3'000'000, std::string(15, 'H')},
        {"a middle stretch of several buffers", 5'000'000, 123'457, 2'500'001, "x"},
        {"one byte at the end", 1000, 999, 1, ""},
        {"nothing", 1000, 10, 0, "keep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Files f;
        const std::string source = seededbytes(c.size, 3);
        f.open(source, c.before);
        // Copying to the end of the old contents means they must survive in front: after a 15-byte
        // header, the first copied byte lands at 15. With length 0 the file must still read
        // "keep".
        const auto result = f.copy(c.offset, c.length, static_cast<std::int64_t>(c.before.size()));
        EXPECT_EQ(result.end, CopyEnd::Copied);
        EXPECT_EQ(result.copied, c.length);
        EXPECT_EQ(readbytes(f.dir / "dst"),
                  c.before + source.substr(static_cast<std::size_t>(c.offset),
                                           static_cast<std::size_t>(c.length)));
    }
}

TEST(Copier, ASourceThatEndsEarlyIsToldNotPaddedAndDoesNotSpin) {
    for (const auto holes : {pieces::Holes::Keep, pieces::Holes::Fill}) {
        Files f;
        const std::string source = seededbytes(100'000);
        f.open(source);
        // Asks for bytes 50,000 up to 110,000 of a source that ends at 100,000. The destination
        // must then hold exactly the 50,000 bytes that exist, with no zeros for the other 10,000.
        const auto result = f.copy(50'000, 60'000, 0, holes);
        EXPECT_EQ(result.end, CopyEnd::SourceEnded);
        EXPECT_EQ(result.copied, 50'000);
        EXPECT_EQ(readbytes(f.dir / "dst"), source.substr(50'000));
    }
}

TEST(Copier, AFailedWriteNamesTheDestination) {
    Files f;
    f.open(seededbytes(1000));
    platform::FileHandle read_only;
    ASSERT_EQ(platform::open_read((f.dir / "dst").string(), read_only), 0);
    pieces::CopyBuffer buffer;
    pieces::CopyJob job;
    job.source = f.source.get();
    job.source_name = "src";
    job.length = 1000;
    // The handle is open for reading only, so the write fails while reading the source works. The
    // fault must carry the job's destination name, not the real path.
    job.destination = read_only.get();
    job.destination_name = "the piece";
    const auto result = pieces::copy_range(job, buffer);
    EXPECT_EQ(result.end, CopyEnd::Failed);
    EXPECT_NE(result.fault.error, 0);
    EXPECT_EQ(result.fault.operation, platform::Operation::Write);
    EXPECT_EQ(result.fault.file, "the piece");
}

/// A file of `size` bytes that is a hole but for `data` at each offset.
void sparse(const fs::path& path, std::int64_t size,
            const std::vector<std::pair<std::int64_t, std::string>>& data) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    for (const auto& [offset, bytes] : data) {
        ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), offset),
                  static_cast<ssize_t>(bytes.size()));
    }
    // The gaps between the writes are holes already; setting the size adds one after the last
    // data, or cuts the file if `size` is smaller.
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
}

TEST(Copier, HolesOfASparseSourceStayHolesAndReadAsZeros) {
    Files f;
    constexpr std::int64_t Size = 64 << 20;
    sparse(f.dir / "src", Size, {{0, seededbytes(5000)}, {40 << 20, seededbytes(70'000, 2)}});
    writebytes(f.dir / "dst", std::string(15, 'H'));
    ASSERT_EQ(platform::open_read((f.dir / "src").string(), f.source), 0);
    ASSERT_EQ(platform::open_readwrite((f.dir / "dst").string(), f.destination), 0);
    // Source byte s lands at s - 100 + 15, so data and holes move by 85 bytes and no longer start
    // on block boundaries. The data at 40 MiB is therefore looked for at 15 + 40 MiB - 100.
    const auto result = f.copy(100, Size - 100, 15);
    ASSERT_EQ(result.end, CopyEnd::Copied);
    EXPECT_EQ(filesize(f.dir / "dst"), Size - 100 + 15);
    EXPECT_EQ(readat(f.dir / "dst", 15, 4900), seededbytes(5000).substr(100));
    EXPECT_EQ(readat(f.dir / "dst", 15 + (40 << 20) - 100, 70'000), seededbytes(70'000, 2));
    EXPECT_EQ(readat(f.dir / "dst", 15 + (20 << 20), 4096), std::string(4096, '\0'));
    // The source ends in a hole, so the destination must reach its full length even though no data
    // is there to be written.
    EXPECT_EQ(readat(f.dir / "dst", Size - 100 + 15 - 10, 10), std::string(10, '\0'));
    platform::FileInfo info;
    ASSERT_EQ(platform::file_info(*f.destination, info), 0);
    // Where the file system keeps holes, the piece takes about what the data takes.
    platform::FileInfo source;
    ASSERT_EQ(platform::file_info(*f.source, source), 0);
    if (source.allocated < Size / 2) {
        EXPECT_LT(info.allocated, Size / 2);
    }
}

}  // namespace
