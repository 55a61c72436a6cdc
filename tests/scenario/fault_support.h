#pragma once
// What the fault scenarios share: large files that take no room, a record of
// a file that tells whether anything touched it, and the drive table file of
// the test executable when it runs on a terminal instead of through Scenario.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "scenario.h"

namespace faulttest {

/// Bytes of the pattern at each end of a sparse file.
inline constexpr std::int64_t MarkBytes = 4096;

/// A file of `size` bytes that takes hardly any room on the disk: `head`
/// first, then the pattern from position 0 for MarkBytes, zeros, and the
/// pattern of its last MarkBytes positions at the end.
inline void sparsefile(const fs::path& file, std::int64_t size, std::string_view head = {}) {
    const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << file;
    ASSERT_EQ(::ftruncate(fd, size), 0);
    const std::string first = std::string(head) + patternbytes(0, MarkBytes);
    const std::string last = patternbytes(size - MarkBytes, MarkBytes);
    EXPECT_EQ(::pwrite(fd, first.data(), first.size(), 0), static_cast<ssize_t>(first.size()));
    EXPECT_EQ(::pwrite(fd, last.data(), last.size(), size - MarkBytes),
              static_cast<ssize_t>(last.size()));
    ::close(fd);
}

/// `size` bytes of `file` from byte offset `from` (fewer at its end).
inline std::string readat(const fs::path& file, std::int64_t from, std::int64_t size) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(from);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), size);
    return bytes.substr(0, static_cast<std::size_t>(in.gcount()));
}

/// What shows whether a file was written to: its size, its modification time
/// and the bytes at both ends. Cheap for a file of gigabytes.
struct FileStamp {
    std::int64_t size = -1;
    std::int64_t mtimens = 0;
    std::string first;
    std::string last;
    bool operator==(const FileStamp&) const = default;
};

inline FileStamp stamp(const fs::path& file) {
    FileStamp s;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        return s;
    }
    s.size = static_cast<std::int64_t>(st.st_size);
    s.mtimens = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.first = readat(file, 0, MarkBytes);
    s.last = readat(file, s.size > MarkBytes ? s.size - MarkBytes : 0, MarkBytes);
    return s;
}

/// The size of a file, -1 when there is none.
inline std::int64_t filesize(const fs::path& file) {
    std::error_code err;
    const auto size = fs::file_size(file, err);
    return err ? -1 : static_cast<std::int64_t>(size);
}

/// True when the file system of `dir` has `bytes` free.
inline bool roomfor(const fs::path& dir, std::int64_t bytes) {
    return fs::space(dir).available >= static_cast<std::uintmax_t>(bytes);
}

/// Writes the drive table file of the test executable (the file that
/// TANDREL_TEST_DRIVES names): one drive a line.
inline void writedrives(const fs::path& table, const std::vector<TestDrive>& drives) {
    std::ofstream out(table, std::ios::trunc);
    for (const TestDrive& d : drives) {
        out << d.letter << '\t' << d.directory << '\t' << d.capacity << '\t' << (d.readonly ? 1 : 0)
            << '\n';
    }
}

}  // namespace faulttest
