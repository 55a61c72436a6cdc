// Host files: opening and creating, reading and writing at offsets and in
// turn, copies inside the host, holes, locks, names, and what a drive of the
// table (a capacity, write protection) does to all of them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <string>

#include "disktest.h"
#include "platform/files/files.h"

using namespace tandrel::platform;

namespace {

class FilesTest : public DiskTest {
  protected:
    /// The bytes of `path` as the host has them now.
    static std::string contents(const std::string& path) { return readbytes(path); }
};

// Reads up to count bytes at offset and cuts the string to what arrived, so a read that meets the
// end of the file shows as a shorter string: 10 bytes asked for at offset 7 of "0123456789" give
// "789". An error is reported with EXPECT, as ASSERT cannot be used in a function that returns a
// value.
std::string readback(File& f, std::int64_t offset, std::int64_t count) {
    std::string data(static_cast<std::size_t>(count), '\0');
    std::int64_t got = 0;
    EXPECT_EQ(read_at(f, offset, data.data(), count, got), 0);
    data.resize(static_cast<std::size_t>(got));
    return data;
}

// Hands back append's error number, 0 when all the bytes were written, so that the tests can
// compare it directly.
int put(File& f, std::string_view bytes) {
    return append(f, bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

TEST_F(FilesTest, OpenForReadingNeverWaitsForAFifoWriter) {
    const std::string fifo = host("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // A plain blocking open of a FIFO for reading waits until some writer opens it. The open runs
    // on a thread of its own so that such a wait is seen as a timeout and does not hang the test.
    auto opened = std::async(std::launch::async, [&] {
        FileHandle f;
        FileInfo info;
        const int err = open_read(fifo, f);
        return err == 0 && file_info(*f, info) == 0 && !info.regular;
    });
    // Returning at once would not help: the future from std::async waits for its task in its
    // destructor. The writer has to stay open until the blocked open has come back, hence the wait
    // before the close.
    if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // The open waits for a writer: give it one so that the test can end.
        const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        ADD_FAILURE() << "open_read waited for a writer of the FIFO";
        opened.wait();
        close(writer);
        return;
    }
    EXPECT_TRUE(opened.get()) << "the FIFO opens at once and is told from a regular file";

    FileHandle f;
    ASSERT_EQ(open_read(file("plain.txt", "plain bytes"), f), 0);
    EXPECT_EQ(readback(*f, 0, 100), "plain bytes");
}

TEST_F(FilesTest, OpenForReadingAndWritingRefusesWhatIsNoWritableRegularFile) {
    const std::string readonly = file("ro.txt", "kept");
    // The kernel lets root write to a file of mode 0444, so for root the EACCES expected below
    // cannot come from a plain open; open_readwrite has to refuse by looking at the mode itself.
    ASSERT_EQ(chmod(readonly.c_str(), 0444), 0);
    dir("folder");
    ASSERT_EQ(mkfifo(host("pipe").c_str(), 0644), 0);
    const std::string writable = file("rw.txt", "old");
    const std::string guarded = file("disk/rw.txt", "old");
    // Drive B: lies inside the directory of drive A:, so rw.txt is below both roots. The EROFS
    // expected for it shows that the inner, write-protected drive decides.
    drives({{'A', root, -1, false}, {'B', host("disk"), -1, true}});
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {readonly, EACCES},  // for root too
        {host("folder"), EACCES}, {host("pipe"), EACCES}, {host("missing.txt"), ENOENT},
        {guarded, EROFS},         {writable, 0},
    };
    for (const auto& c : cases) {
        FileHandle f;
        EXPECT_EQ(open_readwrite(c.path, f), c.error) << c.path;
        // The handle is set on success only; after any of the refusals it is still null.
        EXPECT_EQ(f != nullptr, c.error == 0) << c.path;
    }
    FileHandle f;
    ASSERT_EQ(open_readwrite(writable, f), 0);
    ASSERT_EQ(write_at(*f, 0, "new", 3), 0);
    EXPECT_EQ(close_file(f), 0);
    EXPECT_EQ(contents(writable), "new");
    EXPECT_EQ(contents(readonly), "kept");
    EXPECT_EQ(contents(guarded), "old");
}

TEST_F(FilesTest, CreatingReplacesANameOnlyWhenAskedAndNeverWritesIntoTheOldFile) {
    const std::string path = file("piece.pr1", "old data");
    const std::string link = host("other name");
    // The second name keeps the old file reachable once path has been replaced. Had create_file
    // truncated the file in place, the link would show "new" as well; a fresh file leaves it at
    // "old data".
    ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
    // The mask is fixed so that the modes below do not depend on who runs the tests: 0666 without
    // 022 is 0644. It belongs to the whole process and is put back at the end.
    const mode_t mask = umask(022);
    FileHandle f;
    EXPECT_EQ(create_file(path, Replace::No, f), EEXIST);
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(contents(path), "old data");

    ASSERT_EQ(create_file(path, Replace::Yes, f), 0);
    ASSERT_EQ(put(*f, "new"), 0);
    ASSERT_EQ(close_file(f), 0);
    EXPECT_EQ(contents(path), "new");
    EXPECT_EQ(contents(link), "old data") << "the old file is unlinked, not overwritten";
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    std::string temp;
    ASSERT_EQ(create_temp(root, ".piece.pr1.", temp, f), 0);
    EXPECT_EQ(fs::path(temp).parent_path(), fs::path(root));
    EXPECT_TRUE(fs::path(temp).filename().string().starts_with(".piece.pr1."));
    ASSERT_EQ(stat(temp.c_str(), &st), 0);
    // mkstemp makes its files with mode 0600, so a temporary file that is later renamed into place
    // would keep that mode unless it is widened.
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "the mode of a new file, not a private one";
    EXPECT_EQ(close_file(f), 0);
    umask(mask);
}

TEST_F(FilesTest, AWriteProtectedDriveTakesNoNewFileNoRemovalAndNoRename) {
    const std::string kept = file("disk/kept.txt", "kept");
    // The same nesting as for opening: everything below disk belongs to the protected B:, and the
    // rest of root to the writable A:.
    drives({{'A', root, -1, false}, {'B', host("disk"), -1, true}});
    FileHandle f;
    std::string temp;
    EXPECT_EQ(create_file(host("disk/new.txt"), Replace::No, f), EROFS);
    EXPECT_EQ(create_file(kept, Replace::Yes, f), EROFS);
    EXPECT_EQ(create_temp(host("disk"), "t.", temp, f), EROFS);
    EXPECT_EQ(remove_file(kept), EROFS);
    EXPECT_EQ(rename_file(kept, host("disk/moved.txt")), EROFS);
    // The destination is on the writable A:, so this refusal comes from the source's side: a move
    // takes a name away from the protected drive.
    EXPECT_EQ(rename_new(kept, host("moved.txt")), EROFS);
    EXPECT_EQ(contents(kept), "kept");
    EXPECT_EQ(fs::directory_iterator(host("disk"))->path().filename(), "kept.txt");
    EXPECT_FALSE(fs::exists(host("moved.txt")));
    ASSERT_EQ(open_read(kept, f), 0) << "it is read like any other";
    EXPECT_EQ(readback(*f, 0, 10), "kept");
}

TEST_F(FilesTest, ReadsAtOffsetsAndInTurn) {
    const std::string path = file("data.bin", "0123456789");
    FileHandle f;
    ASSERT_EQ(open_read(path, f), 0);
    EXPECT_EQ(readback(*f, 3, 4), "3456");
    EXPECT_EQ(readback(*f, 7, 10), "789") << "short only at the end";
    EXPECT_EQ(readback(*f, 10, 10), "");
    std::string chunk(4, '\0');
    std::string all;
    // got starts at 1 only to enter the loop. The ten bytes arrive as 4, 4 and 2, and the 0 after
    // them ends it. That the first chunk begins at "0" also shows that the reads at offsets above
    // did not move the position of read_next.
    for (std::int64_t got = 1; got > 0;) {
        ASSERT_EQ(read_next(*f, chunk.data(), 4, got), 0);
        all.append(chunk, 0, static_cast<std::size_t>(got));
    }
    EXPECT_EQ(all, "0123456789") << "read_next goes on where the last one ended";
}

// Appending and writing at an offset do not disturb each other. "header|" ends at 7, the "H" at
// offset 0 leaves that position alone, and "data" takes 7 to 10. "tail" at 20 then leaves offsets
// 11 to 19 unwritten, which read back as nine zero bytes.
TEST_F(FilesTest, AppendsGoOnAtTheEndOfWhatTheHandleWrote) {
    const std::string path = host("out.bin");
    FileHandle f;
    ASSERT_EQ(create_file(path, Replace::No, f), 0);
    ASSERT_EQ(put(*f, "header|"), 0);
    ASSERT_EQ(write_at(*f, 0, "H", 1), 0);
    ASSERT_EQ(put(*f, "data"), 0);
    ASSERT_EQ(write_at(*f, 20, "tail", 4), 0);
    ASSERT_EQ(close_file(f), 0);
    EXPECT_EQ(contents(path), std::string("Header|data") + std::string(9, '\0') + "tail");
}

TEST_F(FilesTest, StandardInputAndOutputAreReadAndWrittenAsStreams) {
    int in[2];
    int out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    // Copies of the real streams, taken before dup2 puts the pipes in their place; without them
    // the test program could not get its own input and output back.
    const int savedin = dup(STDIN_FILENO);
    const int savedout = dup(STDOUT_FILENO);
    ASSERT_EQ(write(in[1], "keys", 4), 4);
    // A pipe reports its end only once every writing descriptor is closed, so without this the
    // second read_next below would wait forever.
    close(in[1]);
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    std::string got(10, '\0');
    std::int64_t n = 0;
    std::int64_t end = -1;
    FileHandle input;
    FileHandle output;
    // From here until the streams are restored, results are only collected and not checked,
    // because googletest prints failures to standard output, which is now the pipe. Error numbers
    // are not negative, so the sum is 0 only if both opens succeeded.
    const int opened = open_stdin(input) + open_stdout(output);
    const int readerr = read_next(*input, got.data(), 10, n);
    const int enderr = read_next(*input, got.data() + n, 10, end);
    const int writeerr = put(*output, "shown");
    const int closeerr = close_file(output) + close_file(input);
    // Asked after both handles are closed and before dup2 opens the two descriptors afresh, as
    // afterwards they would be open in any case.
    const bool leftopen = fcntl(STDIN_FILENO, F_GETFD) != -1 && fcntl(STDOUT_FILENO, F_GETFD) != -1;
    dup2(savedin, STDIN_FILENO);
    dup2(savedout, STDOUT_FILENO);
    close(savedin);
    close(savedout);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(readerr, 0);
    EXPECT_EQ(enderr, 0);
    EXPECT_EQ(got.substr(0, static_cast<std::size_t>(n)), "keys");
    EXPECT_EQ(end, 0) << "0 at the end of the stream";
    EXPECT_EQ(writeerr, 0);
    EXPECT_EQ(closeerr, 0);
    char shown[16] = {};
    EXPECT_EQ(read(out[0], shown, sizeof shown), 5);
    EXPECT_STREQ(shown, "shown");
    EXPECT_TRUE(leftopen) << "the handles leave the streams open";
    close(in[0]);
    close(out[0]);
    close(out[1]);
}

// The destination grows by position. "HDR!" fills 0 to 3, six bytes from source offset 4 go to 4
// to 9, and "|" goes to 10. The next copy starts at 11 on both sides and finds only "bcdef" left
// of the 16-byte source.
TEST_F(FilesTest, ACopyInsideTheHostGoesToTheDestinationsPosition) {
    const std::string source = file("src.bin", "0123456789abcdef");
    FileHandle src;
    FileHandle dst;
    ASSERT_EQ(open_read(source, src), 0);
    ASSERT_EQ(create_file(host("piece.pr1"), Replace::No, dst), 0);
    ASSERT_EQ(put(*dst, "HDR!"), 0);
    std::int64_t done = 0;
    ASSERT_EQ(copy_range(*src, 4, *dst, 6, done), 0);
    EXPECT_EQ(done, 6);
    ASSERT_EQ(put(*dst, "|"), 0);
    ASSERT_EQ(copy_range(*src, 11, *dst, 10, done), 0);
    EXPECT_EQ(done, 5) << "up to the end of the source";
    // Source offset and destination position are both 16 here, the end of each file: nothing to
    // copy is a success with done at 0, not an error.
    ASSERT_EQ(copy_range(*src, 16, *dst, 10, done), 0);
    EXPECT_EQ(done, 0);
    // Between offsets at different places within a page a local file system
    // copies page by page, slower than the caller's buffer: left to it.
    std::int64_t none = -1;
    // The destination stands at 16 and the source at 3, which are different places within a page;
    // the next call pairs 0 with 15. Both refusals still set the count to 0, so a caller can go on
    // from it with its own buffer.
    EXPECT_EQ(copy_range(*src, 3, *dst, 4, none), ENOTSUP);
    EXPECT_EQ(copy_range_at(*src, 0, *dst, 15, 4, none), ENOTSUP);
    EXPECT_EQ(none, 0);
    ASSERT_EQ(close_file(dst), 0);
    EXPECT_EQ(contents(host("piece.pr1")), "HDR!456789|bcdef");
}

TEST(StandardInput, APipeGrowsSoThatItsWriterRunsAheadOfTheWrites) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The test means something only if a new pipe starts out smaller than the size open_stdin is
    // to give it.
    ASSERT_LT(fcntl(ends[0], F_GETPIPE_SZ), StdinPipeBytes);
    const int saved = dup(STDIN_FILENO);
    ASSERT_GE(saved, 0);
    ASSERT_EQ(dup2(ends[0], STDIN_FILENO), STDIN_FILENO);
    FileHandle in;
    const int opened = open_stdin(in);
    // The capacity belongs to the pipe and not to one of its ends, so the writing end shows what
    // open_stdin did through the reading end.
    const int grown = fcntl(ends[1], F_GETPIPE_SZ);
    in.reset();
    dup2(saved, STDIN_FILENO);
    close(saved);
    close(ends[0]);
    close(ends[1]);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(grown, StdinPipeBytes);
}

TEST_F(FilesTest, ADriveWithACapacitySeesEveryByteAndTakesNoMore) {
    const std::string source = file("src.bin", std::string(300, 's'));
    dir("disk");
    // B: holds 100 bytes in all and lies inside A:, which has no capacity set (-1), so the source
    // can be larger than the whole of B:.
    drives({{'A', root, -1, false}, {'B', host("disk"), 100, false}});
    FileHandle src;
    FileHandle dst;
    ASSERT_EQ(open_read(source, src), 0);
    ASSERT_EQ(create_file(host("disk/piece.pr1"), Replace::No, dst), 0);
    std::int64_t done = -1;
    // A copy made by the host would pass by the drive's count of bytes, so it is refused before
    // anything is written, and the file is still empty below.
    EXPECT_NE(copy_range(*src, 0, *dst, 300, done), 0) << "the copy is left to the caller";
    EXPECT_EQ(done, 0);
    EXPECT_EQ(filesize(host("disk/piece.pr1")), 0);
    const std::string bytes = readback(*src, 0, 300);
    EXPECT_EQ(append(*dst, bytes.data(), 80), 0);
    // 80 of the 100 bytes are taken, so 20 of these 80 still fit. They are stored and the call
    // reports ENOSPC, which is why the file ends at 100 and not at 80. The write at 200 lies
    // wholly beyond the capacity and adds nothing.
    EXPECT_EQ(append(*dst, bytes.data(), 80), ENOSPC) << "never fewer bytes silently";
    EXPECT_EQ(write_at(*dst, 200, bytes.data(), 10), ENOSPC);
    EXPECT_EQ(close_file(dst), 0);
    EXPECT_EQ(filesize(host("disk/piece.pr1")), 100) << "what fits is stored";
}

TEST_F(FilesTest, HolesAreFoundAndALongerFileEndsInOne) {
    // 1 MiB, far larger than the 4096 bytes of data written at each place, so that a file system
    // with larger blocks still leaves holes between them.
    constexpr std::int64_t Block = 1 << 20;
    const std::string path = host("sparse.bin");
    FileHandle f;
    ASSERT_EQ(create_file(path, Replace::No, f), 0);
    const std::string bytes(4096, 'd');
    ASSERT_EQ(write_at(*f, 0, bytes.data(), 4096), 0);
    ASSERT_EQ(write_at(*f, 3 * Block, bytes.data(), 4096), 0);
    ASSERT_EQ(set_size(*f, 5 * Block), 0);
    FileInfo info;
    ASSERT_EQ(file_info(*f, info), 0);
    EXPECT_EQ(info.size, 5 * Block);
    EXPECT_LT(info.allocated, Block) << "the rest is a hole, not data";
    std::int64_t data = -1;
    std::int64_t hole = -1;
    ASSERT_EQ(next_data(*f, 0, data, hole), 0);
    EXPECT_EQ(data, 0);
    // A range and not an exact figure, since a file system tells holes by its own blocks: the
    // first hole may begin later than byte 4096, but not after the second piece of data at 3 MiB.
    EXPECT_GE(hole, 4096);
    EXPECT_LE(hole, 3 * Block);
    // The end of the first data is where the next search begins; data and hole then both take
    // their new values.
    ASSERT_EQ(next_data(*f, hole, data, hole), 0);
    EXPECT_EQ(data, 3 * Block);
    EXPECT_GE(hole, 3 * Block + 4096);
    // Nothing but the hole up to 5 MiB follows. lseek with SEEK_DATA fails with ENXIO in this
    // place, whereas next_data succeeds and gives the file's size for both values, so a loop over
    // the data can end by comparing with the size.
    ASSERT_EQ(next_data(*f, 4 * Block, data, hole), 0);
    EXPECT_EQ(data, 5 * Block) << "only a hole follows";
    EXPECT_EQ(hole, 5 * Block);
    ASSERT_EQ(next_data(*f, 6 * Block, data, hole), 0) << "past the end too";
    EXPECT_EQ(data, 5 * Block);
    // The other direction: set_size also cuts a file, here from 5 MiB down to the first ten bytes
    // of data.
    ASSERT_EQ(set_size(*f, 10), 0);
    EXPECT_EQ(close_file(f), 0);
    EXPECT_EQ(contents(path), std::string(10, 'd'));
}

TEST_F(FilesTest, OnlyOneHandleHoldsTheLock) {
    const std::string path = file("locked.bin");
    FileHandle first;
    FileHandle second;
    ASSERT_EQ(open_read(path, first), 0);
    ASSERT_EQ(open_read(path, second), 0);
    EXPECT_EQ(lock_file(*first), 0);
    // Both handles are in one process, so the lock has to belong to the open file. The record
    // locks of fcntl belong to the process and would let the second handle through.
    EXPECT_EQ(lock_file(*second), EWOULDBLOCK);
    // Closing the handle is what gives the lock back; there is no separate unlocking here.
    EXPECT_EQ(close_file(first), 0);
    EXPECT_EQ(lock_file(*second), 0);
}

TEST_F(FilesTest, ClosingAndSyncing) {
    FileHandle none;
    // A null handle is answered with an error number and not dereferenced, so a file that was
    // never opened can be passed on to close_file.
    EXPECT_EQ(close_file(none), EBADF);
    FileHandle f;
    ASSERT_EQ(create_file(host("made.bin"), Replace::No, f), 0);
    ASSERT_EQ(put(*f, "made"), 0);
    EXPECT_EQ(sync_file(*f), 0);
    EXPECT_EQ(close_file(f), 0) << "on drive A:, which is removable: synced first";
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(contents(host("made.bin")), "made");
}

TEST_F(FilesTest, RemovingAndRenaming) {
    const std::string a = file("a.txt", "a");
    const std::string b = file("b.txt", "b");
    // A plain rename replaces an existing destination without a word. rename_new has to refuse it
    // and leave both files as they were.
    EXPECT_EQ(rename_new(a, b), EEXIST);
    EXPECT_EQ(contents(a), "a");
    EXPECT_EQ(contents(b), "b");
    EXPECT_EQ(rename_new(a, host("c.txt")), 0);
    EXPECT_FALSE(fs::exists(a));
    EXPECT_EQ(contents(host("c.txt")), "a");
    EXPECT_EQ(rename_file(host("c.txt"), b), 0) << "replacing what it named";
    EXPECT_EQ(contents(b), "a");
    EXPECT_EQ(remove_file(b), 0);
    EXPECT_FALSE(fs::exists(b));
    // Removing a name a second time is an error, but one that is_missing recognises, so a caller
    // who only wants the file gone can let it pass.
    EXPECT_TRUE(is_missing(remove_file(b)));
}

TEST_F(FilesTest, InfoOfPathsAndOpenFiles) {
    const std::string path = file("info.bin", "12345");
    const std::string link = host("hard link");
    ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
    // The same size and the same bytes as info.bin, so same_file can tell the two apart only by
    // the identity of the file and not by its content.
    const std::string other = file("other.bin", "12345");
    FileInfo named;
    FileInfo linked;
    FileInfo different;
    FileInfo folder;
    ASSERT_EQ(path_info(path, named), 0);
    ASSERT_EQ(path_info(link, linked), 0);
    ASSERT_EQ(path_info(other, different), 0);
    ASSERT_EQ(path_info(root, folder), 0);
    EXPECT_TRUE(named.regular);
    EXPECT_FALSE(named.directory);
    EXPECT_EQ(named.size, 5);
    EXPECT_GE(named.allocated, 5);
    EXPECT_TRUE(folder.directory);
    EXPECT_FALSE(folder.regular);
    EXPECT_TRUE(same_file(named, linked));
    EXPECT_FALSE(same_file(named, different));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // Seconds and nanoseconds are joined into one count: 2 s and 5 ns would be 2000000005. The LL
    // keeps the product in 64 bits.
    EXPECT_EQ(named.modified_ns, st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec);
    FileHandle f;
    FileInfo open;
    ASSERT_EQ(open_read(path, f), 0);
    ASSERT_EQ(file_info(*f, open), 0);
    EXPECT_TRUE(same_file(open, named));
    EXPECT_EQ(open.size, 5);
    EXPECT_TRUE(is_missing(path_info(host("none"), open)));
}

// The second argument of dos_error is what it returns for an error without a number of its own;
// 999 is used because no row expects it otherwise. Several host errors share one DOS number, such
// as ENOSPC, EFBIG and EDQUOT with 101, so the mapping cannot be turned back.
TEST(FileErrors, HostErrorsAreWordedAndMappedToDosNumbers) {
    EXPECT_EQ(error_text(ENOENT), "No such file or directory");
    const struct {
        int error;
        int dos;
    } cases[] = {
        {0, 0},       {EROFS, 150},  {EACCES, 5},   {EPERM, 5},    {ENOENT, 2},
        {ENOTDIR, 3}, {ENOSPC, 101}, {EFBIG, 101},  {EDQUOT, 101}, {EIO, 162},
        {EMFILE, 4},  {EBADF, 6},    {EAGAIN, 999},  // no DOS number of its own
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dos_error(c.error, 999), c.dos) << error_text(c.error);
    }
    EXPECT_TRUE(is_missing(ENOENT));
    EXPECT_FALSE(is_missing(ENOTDIR));
    EXPECT_TRUE(is_directory_error(DirectoryError));
    // DirectoryError is a value of its own kind: a missing name must not be taken for it, though
    // error_text words it like any host error.
    EXPECT_FALSE(is_directory_error(ENOENT));
    EXPECT_EQ(error_text(DirectoryError), "Is a directory");
}

}  // namespace
