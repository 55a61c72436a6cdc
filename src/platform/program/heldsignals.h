#pragma once
// The signals that end the command line (Ctrl+C, SIGTERM, SIGHUP) held for
// the length of a wait: one that arrives then ends nothing and removes
// nothing; it is noted and wakes the wait through a descriptor, so that the
// program can say what is done before it ends as the signal would have.

namespace tandrel::platform {

/// Starts holding the ending signals, the command line's handlers put in
/// place first (while they are held already, what came meanwhile stays).
/// Gives the descriptor that becomes readable when one arrives; -1 when
/// none could be made, and then nothing is held.
int hold_ending_signals();
/// Stops holding them; gives the first that arrived meanwhile, 0 for none.
int release_ending_signals();
/// For the handlers: true when `sig` came while held (noted, the wait woken).
/// Safe in a signal handler.
bool signal_held(int sig);

}  // namespace tandrel::platform
