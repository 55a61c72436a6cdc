#pragma once
// A temporary directory of a test, removed with everything in it.

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fs = std::filesystem;

/// A fresh temporary directory with an 8.3-safe name (/tmp/tdXXXXXX), removed
/// with everything in it when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    /// The host path of a name inside the directory.
    fs::path operator/(const fs::path& relative) const { return path_ / relative; }
    /// Writes a file of `bytes` (created with its directories).
    fs::path file(const fs::path& relative, std::string_view bytes) const;
    /// A file of `size` bytes of a position-dependent pattern (`patternbytes`
    /// from 0), written in chunks, so that it may be large.
    fs::path patterned(const fs::path& relative, std::int64_t size) const;
    /// A directory (with its parents).
    fs::path dir(const fs::path& relative) const;

  private:
    fs::path path_;
};
