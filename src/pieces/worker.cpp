/*
 * Starts a worker thread while a scoped guard, released on return, is alive.
 */
#include "pieces/worker.h"

#include "platform/program/program.h"

namespace tandrel::pieces {

std::thread start_worker(std::function<void()> body) {
    const platform::WorkersWithoutEndingSignals quiet;
    return std::thread(std::move(body));
}

}  // namespace tandrel::pieces
