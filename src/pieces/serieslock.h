#pragma once
// The lock of a series while a command cuts, pastes or repairs it: an
// advisory lock on a lock file beside the pieces, removed when the work is
// done. A second command on the same series is told that it is busy, and
// never mixes its pieces with the first one's. The lock goes with the
// process: a lock file that a killed command left behind locks nothing.

#include <string>
#include <string_view>

#include "platform/files/files.h"

namespace tandrel::pieces {

/// How taking the lock went.
enum class LockState {
    Held,    ///< this command holds it
    Busy,    ///< another process holds it
    Failed,  ///< the lock file could not be made or locked: see the fault
};

/// A series' lock while it is held; released when it goes.
class SeriesLock {
  public:
    SeriesLock() = default;
    ~SeriesLock();
    SeriesLock(const SeriesLock&) = delete;
    SeriesLock& operator=(const SeriesLock&) = delete;

    bool held() const { return file_ != nullptr; }
    /// The lock file's path.
    const std::string& path() const { return path_; }
    /// Removes the lock file and lets the lock go.
    void release();

  private:
    friend LockState lock_series(std::string_view, std::string_view, SeriesLock&, platform::Fault&);
    std::string path_;
    platform::FileHandle file_;
};

/// The name of the lock file of the series `base`: the same for every
/// spelling of the name in letter case (a file system may not tell them
/// apart), and short whatever the name's length.
std::string lock_name(std::string_view base);

/// Takes the lock of the series `base` in the host directory `dir` without
/// waiting: Held (with `lock` holding it), Busy, or Failed with `fault`.
LockState lock_series(std::string_view dir, std::string_view base, SeriesLock& lock,
                      platform::Fault& fault);

}  // namespace tandrel::pieces
