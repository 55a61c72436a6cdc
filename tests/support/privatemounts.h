#pragma once
// Mounts a test makes where nobody else sees them: a mount namespace of the
// process's own, its mounts private, so that media mounted under /media by
// one test never reach the host or another test running beside it.

/// Enters a mount namespace of its own whose mounts stay private; false
/// when the host does not allow it (no privilege, no namespaces).
bool private_mounts();
/// True when this process may make a mount namespace of its own (tried in a
/// child, which leaves the test's own process as it was).
bool private_mounts_allowed();
