// Running the ranges of one call on threads of their own while the calling Python thread waits
// with the interpreter lock released and watches for signals (Ctrl-C).
#pragma once

#include <cstddef>
#include <functional>

#include "state_loop.h"

namespace kernels {

// Runs work(k) for k = 0..count-1, each on a new thread; work must not throw. Called with the
// interpreter lock held. The caller's thread releases the lock, and every poll interval takes
// it back briefly to run Python's signal handlers: when one raises (KeyboardInterrupt), the
// ranges are told to stop through `control`, every thread is joined, and
// pybind11::error_already_set is thrown. Returns once every thread is done, the lock held.
void run_on_threads(std::size_t count, const std::function<void(std::size_t)>& work, LoopControl& control);

}  // namespace kernels
