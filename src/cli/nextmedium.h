#pragma once
// The next disk of a command that works on one disk after another: it says
// on standard error what it waits for, then sleeps until a medium is newly
// mounted under the removable roots (/media/NAME, /media/USER/NAME,
// /run/media/USER/NAME, /mnt/NAME) that the command can take. A medium
// already mounted when the wait begins, or refused once, is not looked at
// again until it has been unmounted and mounted anew.

#include <functional>
#include <string>

#include "platform/drives/drives.h"

namespace tandrel::cli {

enum class MediumEnd {
    Mounted,      ///< a medium the command takes
    Interrupted,  ///< Ctrl+C (or SIGTERM, SIGHUP) came first: `signal`
    Failed,       ///< the mount table cannot be watched: `error`
};

struct NextMedium {
    MediumEnd end = MediumEnd::Mounted;
    platform::Medium medium;
    int signal = 0;
    int error = 0;
};

/// Why the command cannot take a medium, empty when it can.
using MediumCheck = std::function<std::string(const platform::Medium&)>;

/// Says "PROMPT; waiting for a medium to be mounted ..." and waits for a
/// medium that `check` takes; a medium it refuses is named with the reason.
NextMedium wait_for_medium(const std::string& prompt, const MediumCheck& check);

}  // namespace tandrel::cli
