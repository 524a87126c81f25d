// The many-state loop over one contiguous range of states, on the range's own copy of the
// model: one conductivity call per state, Cv set only when the temperature changes. Plain C++:
// it runs with the interpreter lock released.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <limits>
#include <vector>

#include "Conductivity.h"
#include "strided.h"

namespace kernels {

// The states: temperatures (K), molar densities (mol/m3), mole fractions (one row for every
// state, or one row per state) and the phase key (1 liquid, 2 gas).
struct States {
    StridedValues T;
    StridedValues rho;
    StridedRows x;
    int phase_key = 2;
};

// Shared by the ranges of one call: a stop request (an interrupt) and the first state at which
// a range failed. A range stops at the next check once either concerns it; ranges before a
// failure go on, so the error reported is the one a serial loop would meet first.
class LoopControl {
public:
    static constexpr std::size_t no_failure = std::numeric_limits<std::size_t>::max();

    void request_stop() { stop_.store(true, std::memory_order_relaxed); }
    bool stop_requested() const { return stop_.load(std::memory_order_relaxed); }
    void record_failure(std::size_t state) {
        std::size_t first = first_failure_.load(std::memory_order_relaxed);
        while (state < first && !first_failure_.compare_exchange_weak(first, state, std::memory_order_relaxed)) {}
    }
    // True when the range at `state` has no reason to go on.
    bool should_stop(std::size_t state) const {
        return stop_requested() || first_failure_.load(std::memory_order_relaxed) < state;
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> first_failure_{no_failure};
};

// What a range ended with: an exception of the model (or of the Cv lookup) at state
// `failed_at`, or none.
struct RangeOutcome {
    std::exception_ptr error;
    std::size_t failed_at = LoopControl::no_failure;
};

// States between control checks: a few milliseconds of work at 20 components, well below a
// millisecond at two.
inline constexpr std::size_t states_per_check = 2048;

// Conductivities (W/(m K)) of states begin..end-1 into out. CvSource::fill(T, cv) writes the
// Cv of every component at T (J/(mol K)).
template <class CvSource>
RangeOutcome run_range(const Conductivity& constructed, const CvSource& cv_source, const States& states,
                       const StridedOutput& out, std::size_t begin, std::size_t end, LoopControl& control) {
    std::size_t state = begin;
    try {
        Conductivity model = constructed;  // this range's own copy
        const std::size_t n = static_cast<std::size_t>(model.ncomps);
        std::vector<double> cv(n), x(n);
        const bool row_per_state = states.x.rows != 1;
        if (!row_per_state) states.x.copy_row(0, x);
        bool holds_cv = false;
        double T_of_cv = 0.0;
        while (state < end && !control.should_stop(state)) {
            const std::size_t chunk_end = std::min(end, state + states_per_check);
            for (; state < chunk_end; ++state) {
                const double T = states.T[state];
                if (!holds_cv || !(T == T_of_cv)) {
                    cv_source.fill(T, cv);
                    model.set_Cv(cv);
                    holds_cv = true;
                    T_of_cv = T;
                }
                if (row_per_state) states.x.copy_row(state, x);
                out.store(state, model.conductivity(T, states.rho[state], x, states.phase_key));
            }
        }
    } catch (...) {
        control.record_failure(state);
        return {std::current_exception(), state};
    }
    return {};
}

}  // namespace kernels
