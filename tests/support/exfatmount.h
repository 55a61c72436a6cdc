#pragma once
// An exFAT file system through FUSE, mounted under a test's own directory:
// a file system that ignores letter case, as on the sticks users carry.
// Mounting needs root and exfatprogs, exfat-fuse and losetup; a test skips
// with `why_not` when it cannot be had.

#include <string>

#include "tempdir.h"

class ExfatMount {
  public:
    /// Makes a small exFAT image in `dir` and mounts it at dir/"exfat".
    explicit ExfatMount(const TempDir& dir);
    /// Unmounts it and lets its loop device go.
    ~ExfatMount();
    ExfatMount(const ExfatMount&) = delete;
    ExfatMount& operator=(const ExfatMount&) = delete;

    bool mounted() const { return mounted_; }
    /// Why it is not mounted, for the test's skip.
    const std::string& why_not() const { return why_not_; }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
    std::string device_;
    bool mounted_ = false;
    std::string why_not_;
};
