/*
 * Takes a series' lock and turns each outcome into a go-ahead or a reported refusal.
 */
#include "cli/holdseries.h"

#include "cli/report.h"
#include "platform/program/program.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;

bool hold_series(const std::string& dir, const std::string& base, SeriesLock& lock,
                 Unlockable unlockable) {
    platform::Fault fault;
    // Signals are held until the lock file is registered for removal, so none can strike in
    // between and leave it behind.
    const platform::SignalHold hold;
    switch (lock_series(dir, base, lock, fault)) {
        case LockState::Held:
            platform::remove_on_signal(lock.path());
            return true;
        case LockState::Busy:
            report(util::join_path(dir, base),
                   "the series is busy: another tandrel is cutting, pasting or repairing it");
            return false;
        case LockState::Failed:
            break;
    }
    // Only a failed lock gets this far; a busy series is refused even with GoOn.
    if (unlockable == Unlockable::GoOn) {
        return true;
    }
    report_error(dir, fault.error);
    return false;
}

}  // namespace tandrel::cli
