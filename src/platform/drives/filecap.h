#pragma once
// The largest file the process may write, its own limit included.

#include <cstdint>

namespace tandrel::platform {

/// The largest file a process may write where its file system holds files
/// of at most `cap` bytes (-1 for no cap): the smaller of that and the
/// process's file-size limit (its soft limit), -1 when neither caps it.
std::int64_t cappedbyprocess(std::int64_t cap);

}  // namespace tandrel::platform
