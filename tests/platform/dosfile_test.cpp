// Files: opening, error numbers, the buffer's coherence, large sizes.
#include <fcntl.h>
#include <sys/stat.h>

#include <functional>

#include "disktest.h"
#include "platform/dos/attributes.h"
#include "platform/dos/doserror.h"
#include "platform/dos/filebuffer.h"
#include "platform/drives/drives.h"
#include "platform/program/program.h"

using namespace tandrel::platform;

namespace {

// Drives the DOS file calls against real files in a temporary directory and checks two sides: the
// error number or count a call returns, and the bytes that end up on the host. Writes may wait in
// a buffer, so host contents are compared only after dos_close, while sizes and positions asked
// through the open file must already include them. Most tests open files with a record size of 1,
// which makes counts, positions and sizes plain bytes.
class DosFileTest : public DiskTest {};

// Expects a file opened with record size 1, since size is passed as the record count and done is
// used as a byte count. Reaching the end early is no error: the result is just cut to what was
// read.
std::string readall(DosFile& f, std::size_t size) {
    std::string data(size, '\0');
    std::int64_t done = 0;
    EXPECT_EQ(dos_blockread(f, data.data(), static_cast<std::int64_t>(size), done), 0);
    data.resize(static_cast<std::size_t>(done));
    return data;
}

// Gives back only the error number; the count of records written is dropped.
int write_all(DosFile& f, std::string_view data) {
    std::int64_t done = 0;
    return dos_blockwrite(f, data.data(), static_cast<std::int64_t>(data.size()), done);
}

TEST_F(DosFileTest, FailuresGiveDosErrorNumbers) {
    file("there.txt");
    dir("folder");
    ASSERT_EQ(mkfifo(host("pipe").c_str(), 0644), 0);
    // Stays unopened through the whole table, as every open in it fails. The last case depends on
    // this to get ErrInvalidHandle from dos_close.
    DosFile f;
    const struct {
        const char* what;
        std::function<int()> op;
        int error;
    } cases[] = {
        {"reset missing", [&] { return dos_open_readwrite(f, "A:\\missing.txt", 1); },
         ErrFileNotFound},
        {"reset in missing dir", [&] { return dos_open_readwrite(f, "A:\\no\\x.txt", 1); },
         ErrPathNotFound},
        {"reset directory", [&] { return dos_open_readwrite(f, "A:\\folder", 1); },
         ErrAccessDenied},
        {"reset fifo", [&] { return dos_open_readwrite(f, "A:\\pipe", 1); }, ErrAccessDenied},
        {"reset no drive", [&] { return dos_open_readwrite(f, "Q:\\x.txt", 1); }, ErrPathNotFound},
        {"rewrite directory", [&] { return dos_create(f, "A:\\folder", 1); }, ErrAccessDenied},
        {"rewrite fifo", [&] { return dos_create(f, "A:\\pipe", 1); }, ErrAccessDenied},
        {"rewrite missing dir", [&] { return dos_create(f, "A:\\no\\x", 1); }, ErrPathNotFound},
        {"erase missing", [&] { return dos_remove("A:\\missing.txt"); }, ErrFileNotFound},
        {"erase directory", [&] { return dos_remove("A:\\folder"); }, ErrAccessDenied},
        {"close unopened", [&] { return dos_close(f); }, ErrInvalidHandle},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.op(), c.error) << c.what;
        // The same number must also be left for dos_ioresult, not only returned.
        EXPECT_EQ(dos_ioresult(), c.error) << c.what;
    }
    ASSERT_EQ(dos_remove("A:\\THERE.TXT"), 0);
    EXPECT_FALSE(fs::exists(host("there.txt")));
}

TEST_F(DosFileTest, WriteProtectedDriveReadsButNeverWrites) {
    const std::string piece = file("disk/PIECE.PR1", "piece data");
    // This replaces the whole table, so the directory is now reachable only as the protected drive
    // B:.
    drives({{'B', host("disk"), -1, true}});
    DosFile f;
    ASSERT_EQ(dos_open_readwrite(f, "B:\\PIECE.PR1", 1), 0);
    EXPECT_EQ(readall(f, 100), "piece data");
    EXPECT_EQ(write_all(f, "x"), ErrWriteProtected);
    EXPECT_EQ(dos_close(f), 0);
    EXPECT_EQ(dos_create(f, "B:\\PIECE.PR1", 1), ErrWriteProtected);
    EXPECT_EQ(dos_create(f, "B:\\deleteme.tmp", 128, Links::Refuse), ErrWriteProtected);
    EXPECT_EQ(dos_remove("B:\\PIECE.PR1"), ErrWriteProtected);
    EXPECT_EQ(dos_setfattr("B:\\PIECE.PR1", AttrReadOnly), ErrWriteProtected);
    EXPECT_EQ(readbytes(piece), "piece data");
    EXPECT_FALSE(fs::exists(host("disk/deleteme.tmp")));
}

TEST_F(DosFileTest, FullMediumStoresWhatFitsAndAnswers101) {
    // The 200 bytes of other.dat count against the capacity, leaving 800 and 699800 bytes. The
    // first limit falls inside the first block of 8191 bytes, the second only after many blocks.
    for (const std::int64_t capacity : {1000, 700000}) {
        fs::remove_all(host("disk"));
        file("disk/old/other.dat", std::string(200, 'o'));
        drives({{'A', host("disk"), capacity, false}});
        EXPECT_EQ(dos_disksize(1), capacity);
        EXPECT_EQ(dos_diskfree(1), capacity - 200);
        std::string data(1 << 20, '\0');
        for (std::size_t i = 0; i < data.size(); ++i) {
            // The pattern repeats every 23 bytes, which does not divide 8191, so a block that is
            // lost or stored twice shows up in the comparison.
            data[i] = static_cast<char>('a' + i % 23);
        }
        DosFile f;
        ASSERT_EQ(dos_create(f, "A:\\PIECE.DAT", 1), 0);
        int err = 0;
        std::int64_t offered = 0, done = 0;
        for (std::size_t at = 0; err == 0 && at < data.size(); at += 8191) {
            const auto count = std::min<std::int64_t>(8191, data.size() - at);
            err = dos_blockwrite(f, data.data() + at, count, done);
            // A failing write adds only the part it reports as done.
            offered += err == 0 ? count : done;
        }
        const int closed = dos_close(f);
        // Because of the buffer, the full disk may be noticed during a write or not until
        // dos_close, so either may carry the error.
        EXPECT_EQ(err != 0 ? err : closed, ErrDiskWrite) << capacity;
        const std::string stored = readbytes(host("disk/PIECE.DAT"));
        EXPECT_EQ(stored.size(), static_cast<std::size_t>(capacity - 200)) << capacity;
        EXPECT_EQ(stored, data.substr(0, stored.size())) << capacity;
        EXPECT_GE(offered, static_cast<std::int64_t>(stored.size()));
        EXPECT_EQ(dos_diskfree(1), 0);
    }
}

TEST_F(DosFileTest, BufferStaysCoherentAcrossSeeksAndSwitches) {
    file("abc.txt", "abcdef");
    DosFile f;
    std::int64_t n = 0;
    ASSERT_EQ(dos_open_readwrite(f, "A:\\ABC.TXT", 1), 0);
    EXPECT_EQ(readall(f, 3), "abc");
    // The read left the position at 3, so XY replaces "de" and the position becomes 5. The next
    // read gets only "f", and "gh" then extends the file from 6 to 8 bytes.
    EXPECT_EQ(write_all(f, "XY"), 0);
    EXPECT_EQ(dos_position(f, n), 0);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(readall(f, 10), "f");
    EXPECT_EQ(write_all(f, "gh"), 0);
    EXPECT_EQ(dos_size(f, n), 0);
    EXPECT_EQ(n, 8) << "pending writes count";
    EXPECT_EQ(dos_seek(f, 0), 0);
    EXPECT_EQ(readall(f, 100), "abcXYfgh");
    EXPECT_EQ(dos_close(f), 0);
    EXPECT_EQ(readbytes(host("abc.txt")), "abcXYfgh");
}

TEST_F(DosFileTest, LargeFileThroughTheBufferMatchesTheData) {
    std::string data(3 * 256 * 1024 + 12345, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>(i * 7 + i / 251);
    }
    DosFile f;
    ASSERT_EQ(dos_create(f, "A:\\BIG.DAT", 1), 0);
    // The length of 798777 bytes is no multiple of 8191, so the last block is shorter; substr cuts
    // it to what is left.
    for (std::size_t at = 0; at < data.size(); at += 8191) {
        ASSERT_EQ(write_all(f, std::string_view(data).substr(at, 8191)), 0);
    }
    std::int64_t size = 0;
    EXPECT_EQ(dos_size(f, size), 0);
    EXPECT_EQ(size, static_cast<std::int64_t>(data.size()));
    ASSERT_EQ(dos_seek(f, 300001), 0);
    EXPECT_EQ(readall(f, 8191), data.substr(300001, 8191));
    ASSERT_EQ(dos_seek(f, 5), 0);
    EXPECT_EQ(write_all(f, "12345"), 0);
    data.replace(5, 5, "12345");
    ASSERT_EQ(dos_seek(f, 0), 0);
    // Asking for 10 bytes too many reads to the end and leaves the position there, so "tail" is
    // appended.
    EXPECT_EQ(readall(f, data.size() + 10), data);
    EXPECT_EQ(write_all(f, "tail"), 0);
    EXPECT_EQ(dos_close(f), 0);
    EXPECT_TRUE(readbytes(host("BIG.DAT")) == data + "tail");
}

TEST_F(DosFileTest, RecordsAreWholeOrAnError) {
    file("HEAD.PR1", std::string(20, 'h'));
    DosFile f;
    char record[15];
    std::int64_t pos = 0;
    // Twenty bytes hold one record of 15 and a rest of 5. The second read finds only the rest and
    // fails, the position stays at 1, and the size counts whole records: 20 / 15 = 1.
    ASSERT_EQ(dos_open_readwrite(f, "A:\\HEAD.PR1", 15), 0);
    EXPECT_EQ(dos_read_record(f, record), 0);
    EXPECT_EQ(dos_read_record(f, record), ErrDiskRead);
    EXPECT_EQ(dos_position(f, pos), 0);
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(dos_size(f, pos), 0);
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(dos_close(f), 0);
}

TEST_F(DosFileTest, SizesBeyond2GiBStayRight) {
    // This is 3221225479, above the signed 32-bit limit of 2147483647, so a size or position
    // squeezed into such an integer would come out wrong.
    const std::int64_t size = (std::int64_t{3} << 30) + 7;
    const int fd = open(host("HUGE.DAT").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // ftruncate sets the length without writing data; the unwritten bytes read as zeros, which the
    // read near the end relies on.
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
    SearchRec rec;
    ASSERT_EQ(dos_findfirst("A:\\HUGE.DAT", AttrAny, rec), 0);
    EXPECT_EQ(rec.size, size);
    DosFile f;
    std::int64_t records = 0;
    ASSERT_EQ(dos_open_readwrite(f, "A:\\HUGE.DAT", 1), 0);
    EXPECT_EQ(dos_size(f, records), 0);
    EXPECT_EQ(records, size);
    ASSERT_EQ(dos_seek(f, size - 3), 0);
    EXPECT_EQ(readall(f, 100), std::string(3, '\0'));
    EXPECT_EQ(dos_close(f), 0);
}

TEST_F(DosFileTest, ProbeNotFollowingLinksLeavesLinkAndTarget) {
    const std::string target = file("secret.txt", "keep me");
    ASSERT_EQ(symlink(target.c_str(), host("deleteme.tmp").c_str()), 0);
    DosFile f;
    // The link must be turned down before anything is truncated, or the target would lose its
    // contents.
    EXPECT_EQ(dos_create(f, "A:\\deleteme.tmp", 128, Links::Refuse), ErrAccessDenied);
    EXPECT_TRUE(fs::is_symlink(host("deleteme.tmp")));
    EXPECT_EQ(readbytes(target), "keep me");
    // Following links, the same call empties the target.
    ASSERT_EQ(dos_create(f, "A:\\deleteme.tmp", 128, Links::Follow), 0);
    EXPECT_EQ(dos_close(f), 0);
    EXPECT_EQ(readbytes(target), "");
}

}  // namespace
