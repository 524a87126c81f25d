// Running the ranges of one call on threads of their own while the calling thread waits and,
// every poll interval, asks whether to stop them (the binding checks Python's signals there).
#pragma once

#include <cstddef>
#include <functional>

#include "state_loop.h"

namespace kernels {

// At most this many threads: more than any machine this runs on has cores.
constexpr long max_threads = 1024;

// Runs work(k) for k = 0..count-1, each on a new thread; work must not throw. The caller's
// thread calls stop_asked() every poll interval until every thread is done: when it returns true,
// the ranges are told to stop through `control`, every thread is joined, and true is returned.
// False once every thread is done without that. When a thread cannot be started, the others are
// stopped and joined and the error rethrown.
bool run_on_threads(std::size_t count, const std::function<void(std::size_t)>& work, LoopControl& control,
                    const std::function<bool()>& stop_asked);

}  // namespace kernels
