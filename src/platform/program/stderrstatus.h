#pragma once
// The status line the command line keeps on standard error, as the signal
// handlers of the program room see it.

namespace tandrel::platform {

/// Erases the status line on standard error if one stands there; safe to
/// call from a signal handler.
void erase_stderr_status_now();

}  // namespace tandrel::platform
