#pragma once
// What the fault scenarios share: large files that take no room, a record of
// a file that tells whether anything touched it, and a file-size limit.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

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

/// True when the file system of `dir` has `bytes` free.
inline bool roomfor(const fs::path& dir, std::int64_t bytes) {
    return fs::space(dir).available >= static_cast<std::uintmax_t>(bytes);
}

/// Starts the scenario's program under a file-size limit of `bytes`, as
/// `ulimit -f` would: the limit is the test's own only while the child is
/// made, and the child inherits it.
inline void startlimited(Scenario& s, std::int64_t bytes) {
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limited = before;
    limited.rlim_cur = static_cast<rlim_t>(bytes);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    s.start();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
}

}  // namespace faulttest
