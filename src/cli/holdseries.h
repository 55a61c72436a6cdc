#pragma once
// The lock on a series while a command cuts, pastes or repairs it, in the
// command line's words.

#include <string>

#include "pieces/serieslock.h"

namespace tandrel::cli {

/// Takes the lock of the series `base` in `dir`, its file removed by a
/// signal that ends the command; false after saying that the series is busy
/// or why the lock could not be taken.
bool hold_series(const std::string& dir, const std::string& base, pieces::SeriesLock& lock);

}  // namespace tandrel::cli
