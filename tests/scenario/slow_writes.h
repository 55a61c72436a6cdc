#pragma once
// A child whose writes to files are slow (tests/slowshim preloaded), so that
// a copy of a few megabytes runs for seconds: its progress line shows, and
// a test can act while it is drawn.

#include <string>
#include <vector>

namespace slowtest {

/// The settings of a child's environment that make each write to a file
/// wait `ms` milliseconds, and every copy go through the program's own
/// writes.
inline std::vector<std::string> slow_writes(int ms) {
    return {std::string("LD_PRELOAD=") + TANDREL_SLOWSHIM,
            "TANDREL_SLOWWRITE_MS=" + std::to_string(ms),
            // The preload comes before a sanitizer's runtime.
            "ASAN_OPTIONS=verify_asan_link_order=0"};
}

}  // namespace slowtest
