// Temporary directories for scenarios: made fresh, removed with everything in them.
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "tempdir.h"

#include "pattern.h"
#include "readbytes.h"

namespace {

/// Gives the owner full rights on everything below `dir`, so that read-only
/// files and closed directories a test made can be removed.
void unlock(const fs::path& dir) {
    ::chmod(dir.c_str(), 0700);
    std::error_code err;
    for (const auto& entry : fs::directory_iterator(dir, err)) {
        // Reads the entry's own status: a symbolic link matches neither branch, so chmod, which
        // follows links, cannot reach a target outside the tree.
        const auto status = entry.symlink_status(err);
        if (fs::is_directory(status)) {
            unlock(entry.path());
        } else if (fs::is_regular_file(status)) {
            ::chmod(entry.path().c_str(), 0600);
        }
    }
}

/// Makes the parent directories of `file`.
void makeparent(const fs::path& file) {
    std::error_code err;
    fs::create_directories(file.parent_path(), err);
}

}  // namespace

TempDir::TempDir() {
    char name[] = "/tmp/tdXXXXXX";
    // mkdtemp writes the final name over the X's, hence a writable array; on failure `path_` stays
    // empty and the destructor has nothing to remove.
    if (::mkdtemp(name) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary directory in /tmp";
        return;
    }
    path_ = name;
}

TempDir::~TempDir() {
    if (path_.empty()) {
        return;
    }
    // Has to come first: for an ordinary user, remove_all cannot empty a directory that its owner
    // may not write or search.
    unlock(path_);
    std::error_code err;
    fs::remove_all(path_, err);
}

fs::path TempDir::file(const fs::path& relative, std::string_view bytes) const {
    const fs::path file = path_ / relative;
    makeparent(file);
    writebytes(file, bytes);
    return file;
}

fs::path TempDir::patterned(const fs::path& relative, std::int64_t size) const {
    const fs::path file = path_ / relative;
    makeparent(file);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    constexpr std::int64_t ChunkSize = 1 << 20;
    // Each chunk continues the pattern at offset `done`: a size of 2,500,000 gives two chunks of
    // 1,048,576 bytes and a last one of 402,848.
    for (std::int64_t done = 0; done < size && out; done += ChunkSize) {
        const std::string chunk = patternbytes(done, std::min(ChunkSize, size - done));
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    }
    // Closing flushes the buffer, so a write that fails only then is still caught by the check
    // below.
    out.close();
    if (!out) {
        ADD_FAILURE() << "cannot write " << size << " bytes to " << file;
    }
    return file;
}

fs::path TempDir::dir(const fs::path& relative) const {
    const fs::path dir = path_ / relative;
    std::error_code err;
    fs::create_directories(dir, err);
    // A directory that is already there sets no error.
    if (err) {
        ADD_FAILURE() << "cannot make the directory " << dir << ": " << err.message();
    }
    return dir;
}
