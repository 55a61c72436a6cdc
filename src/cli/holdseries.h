#pragma once
// The lock on a series while a command cuts, pastes or repairs it, in the
// command line's words.

#include <string>

#include "pieces/serieslock.h"

namespace tandrel::cli {

/// What a command does when the series' lock file cannot be made there.
enum class Unlockable {
    Refuse,  ///< a cut or a repair: it writes there, so it says why and stops
    GoOn,    ///< a paste: it reads from a medium it may not write, its pieces
             ///< checked before each is read all the same
};

/// Takes the lock of the series `base` in `dir`, its file removed by a
/// signal that ends the command; false after saying that the series is busy
/// or (Unlockable::Refuse) why the lock could not be taken.
bool hold_series(const std::string& dir, const std::string& base, pieces::SeriesLock& lock,
                 Unlockable unlockable);

}  // namespace tandrel::cli
