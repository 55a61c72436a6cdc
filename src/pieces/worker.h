#pragma once
// The threads the engine starts beside a copy (hashes, recovery codes).

#include <functional>
#include <thread>

namespace tandrel::pieces {

/// Starts `body` on a thread of its own that never takes the signals that
/// end the program: a Ctrl+C or SIGTERM always reaches the thread that makes
/// the files, which holds it back while a file it made is not yet one the
/// signal removes.
std::thread start_worker(std::function<void()> body);

}  // namespace tandrel::pieces
