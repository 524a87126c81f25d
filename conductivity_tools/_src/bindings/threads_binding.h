// The threads of one call as Python sees them: the `threads` argument checked, and the ranges run
// (threads.h) while the calling Python thread waits with the interpreter lock released and
// watches for signals (Ctrl-C).
#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <functional>

#include "state_loop.h"
#include "threads.h"

namespace kernels {

// The `threads` argument of a call: an integer of any kind (int, numpy's; not a truth value)
// from 1 to max_threads, else ValueError naming it.
std::size_t checked_threads(const pybind11::object& threads);

// Cuts `states` states into `count` contiguous ranges and runs work(k, begin, end) for each:
// one range of at most states_per_check states on the calling thread with the interpreter lock
// released (short: no signal can wait long), anything else on threads of their own
// (run_on_threads), the caller's thread releasing the lock and, every poll interval, taking it
// back briefly to run Python's signal handlers: when one raises (KeyboardInterrupt), the ranges
// are told to stop, every thread is joined, and pybind11::error_already_set is thrown. Called
// with the lock held; returns with it held.
void run_ranges(std::size_t count, std::size_t states,
                const std::function<void(std::size_t, std::size_t, std::size_t)>& work, LoopControl& control);

}  // namespace kernels
