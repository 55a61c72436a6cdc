#pragma once
// The signals that end the command line (Ctrl+C, SIGTERM, SIGHUP) held for
// the length of a wait: one that arrives then ends nothing and removes
// nothing; it is noted and wakes the wait through a descriptor, so that the
// program can say what is done before it ends as the signal would have.

namespace tandrel::platform {

/// Starts holding the ending signals, the command line's handlers put in
/// place first. Holds nest: one begun while they are held already keeps
/// what came meanwhile. Gives the descriptor that becomes readable when one
/// arrives; -1 when none could be made, and then nothing is held.
int hold_ending_signals();
/// Ends the hold begun last (the signals are held until the outermost one
/// ends); gives the first signal that arrived meanwhile, 0 for none.
int release_ending_signals();
/// The first signal that came while held, now taken by whoever reports it:
/// the holds do not give it again. 0 for none.
int take_held_signal();
/// For the handlers: true when `sig` came while held (noted, the wait woken).
/// Safe in a signal handler.
bool signal_held(int sig);

}  // namespace tandrel::platform
