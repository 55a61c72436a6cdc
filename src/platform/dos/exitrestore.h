#pragma once
// What the program changed for a while and puts back however it ends.

namespace tandrel::platform {

/// Puts back an attribute that `dos_setfattr_for_now` changed and that is
/// still changed. Safe in a signal handler; called on every way out.
void exit_restore();

}  // namespace tandrel::platform
