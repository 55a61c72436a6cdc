// A source of more than 2 GiB cut exactly: sizes and positions are 64-bit.
#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "cut_steps.h"
#include "scenario.h"

using namespace cutsteps;

namespace {

constexpr std::int64_t SourceBytes = 2300000000;
constexpr std::int64_t PieceBytes = 1100LL * 1024 * 1024;  // typed as 1100 mb

/// Marked stretches of the otherwise sparse (zero) source: its first bytes,
/// across 2^31, across the end of piece 1, and its last bytes.
const std::vector<std::pair<std::int64_t, std::int64_t>> Marks = {
    {0, 16}, {2147483640, 16}, {PieceBytes - 8, 16}, {SourceBytes - 10, 10}};

/// A sparse file of `size` bytes with the marked stretches written.
void sparsesource(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, SourceBytes), 0);
    for (const auto& [from, size] : Marks) {
        const std::string bytes = patternbytes(from, size);
        ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), from), static_cast<ssize_t>(size));
    }
    ::close(fd);
}

/// The source's bytes from `from` as the pieces hold them, read across pieces.
std::string readpieces(const fs::path& dir, std::int64_t from, std::int64_t size) {
    std::string bytes;
    for (std::int64_t pos = from; pos < from + size; ++pos) {
        const bool first = pos < PieceBytes;
        const fs::path piece = dir / (first ? "BIG.pr1" : "BIG.pr2");
        bytes += readat(piece, 15 + (first ? pos : pos - PieceBytes), 1);
    }
    return bytes;
}

TEST(CutLarge, SourceBeyondTwoGigabytesIsCutExactly) {
    TempDir disk;
    if (fs::space(disk.path()).available < SourceBytes + 1000000000) {
        GTEST_SKIP() << "not enough free space for the pieces of a 2.3 GB source";
    }
    sparsesource(disk.path() / "BIG.DAT");
    Scenario s = Scenario::withDriveC(disk.path());
    typesource(s, "C:\\BIG.DAT");
    s.expect("Chosen file C:\\BIG.DAT\nwith filesize: 2300000000 bytes\n");
    s.expect("Make your choice: ");
    s.key('2');
    s.expect("Make your choice: ");
    s.key('3');
    s.expect("mb : ");
    s.line("1100");
    s.expect(
        "Chosen max. size of one piece = 1153433600 bytes\n"
        "The total number of pieces will be: 2\n");
    s.expect("(Y/n) ");
    s.key('y');
    s.expect("Copying 1153433600 bytes...\nStill to go: 1146566400 bytes.\n",
             std::chrono::minutes(5));
    s.expect("Copying 1146566400 bytes...\nSuccessfull end of cutting...", std::chrono::minutes(5));
    endcut(s);
    const fs::path first = disk.path() / "BIG.pr1";
    const fs::path second = disk.path() / "BIG.pr2";
    EXPECT_EQ(fs::file_size(first), static_cast<std::uintmax_t>(15 + PieceBytes));
    EXPECT_EQ(fs::file_size(second), static_cast<std::uintmax_t>(15 + SourceBytes - PieceBytes));
    EXPECT_EQ(readat(first, 0, 15), header(false));
    EXPECT_EQ(readat(second, 0, 15), header(true));
    for (const auto& [from, size] : Marks) {
        EXPECT_EQ(readpieces(disk.path(), from, size), patternbytes(from, size)) << from;
    }
    EXPECT_EQ(readpieces(disk.path(), 1000, 8), std::string(8, '\0'));
    EXPECT_FALSE(fs::exists(disk.path() / "BIG.pr3"));
}

}  // namespace
