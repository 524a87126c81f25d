// Running the ranges of one call on threads of their own while the calling Python thread waits
// with the interpreter lock released and watches for signals (Ctrl-C).
#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <functional>

#include "state_loop.h"

namespace kernels {

// At most this many threads: more than any machine this runs on has cores.
constexpr long max_threads = 1024;

// The `threads` argument of a call: an integer of any kind (int, numpy's; not a truth value)
// from 1 to max_threads, else ValueError naming it.
std::size_t checked_threads(const pybind11::object& threads);

// Runs work(k) for k = 0..count-1, each on a new thread; work must not throw. Called with the
// interpreter lock held. The caller's thread releases the lock, and every poll interval takes
// it back briefly to run Python's signal handlers: when one raises (KeyboardInterrupt), the
// ranges are told to stop through `control`, every thread is joined, and
// pybind11::error_already_set is thrown. Returns once every thread is done, the lock held.
void run_on_threads(std::size_t count, const std::function<void(std::size_t)>& work, LoopControl& control);

// Cuts `states` states into `count` contiguous ranges and runs work(k, begin, end) for each:
// one range of at most states_per_check states on the calling thread with the interpreter lock
// released (short: no signal can wait long), anything else through run_on_threads. Called with
// the lock held; returns with it held.
void run_ranges(std::size_t count, std::size_t states,
                const std::function<void(std::size_t, std::size_t, std::size_t)>& work, LoopControl& control);

}  // namespace kernels
