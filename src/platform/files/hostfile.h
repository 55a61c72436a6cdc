#pragma once
// The open host file behind a HostHandle.

namespace tandrel::platform {

struct HostFile {
    int fd = -1;
    bool owned = true;  ///< false for standard output, which stays open
};

}  // namespace tandrel::platform
