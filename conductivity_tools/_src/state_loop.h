// The many-state loop over one contiguous range of states, on the range's own copy of the
// model: one conductivity call per state, Cv set only when the temperature changes. Plain C++:
// it runs with the interpreter lock released.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <vector>

#include "Conductivity.h"
#include "facts.h"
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

// A table's facts, written beside its conductivities: what each state's one-state call finds
// (facts.h, judged by the same record and limits), one entry per state. With them the loop also
// answers a state on a two-component rule (the liquid rule, the dilute-gas rule) as
// Mixture.conductivity does: the present components' own model, at zero density for the
// low-pressure rule; a state with more than two present gets NaN and the flag
// two_component_rule (Python words its error).
struct TableFacts {
    FactsRecord record;
    Limits limits;
    std::vector<double> Zc, omega, M;  // the rest of the record's constants, for the present components' models
    bool low_pressure = false;         // the low-pressure rule asked for
    const double* p = nullptr;         // Pa, one per state where the densities came from Peng-Robinson, else none
    std::uint32_t* flags = nullptr;    // out: StateFact flags
    std::uint8_t* region = nullptr;    // out: Region codes
    std::uint8_t* correlation = nullptr;  // out: Correlation codes
    std::uint8_t* components = nullptr;   // out: ComponentFact flags, n per state
};

// The present components' own models of one range, each with the Cv it was last given.
class PresentModels {
public:
    explicit PresentModels(const TableFacts& facts) : facts_(facts) {}

    // The conductivity at T (K), rho (mol/m3) of the state whose fractions are x, on the model of
    // its present components `present`, Cv of every component in cv (J/(mol K)) at T.
    double conductivity(const std::vector<std::size_t>& present, double T, double rho, const std::vector<double>& x,
                        const std::vector<double>& cv, int phase_key) {
        Entry& entry = entry_of(present);
        if (!entry.holds_cv || !(T == entry.T_of_cv)) {
            for (std::size_t k = 0; k < present.size(); ++k) entry.cv[k] = cv[present[k]];
            entry.model.set_Cv(entry.cv);
            entry.holds_cv = true;
            entry.T_of_cv = T;
        }
        for (std::size_t k = 0; k < present.size(); ++k) entry.x[k] = x[present[k]];
        return entry.model.conductivity(T, rho, entry.x, phase_key);
    }

private:
    struct Entry {
        std::vector<std::size_t> present;
        Conductivity model;
        std::vector<double> cv, x;
        double T_of_cv = 0.0;
        bool holds_cv = false;
    };

    Entry& entry_of(const std::vector<std::size_t>& present) {
        for (Entry& entry : entries_) {
            if (entry.present == present) return entry;
        }
        const FactsRecord& r = facts_.record;
        std::vector<double> Tc, Vc, Zc, omega, M, Tb;
        for (const std::size_t i : present) {
            Tc.push_back(r.Tc[i]);
            Vc.push_back(r.Vc[i]);
            Zc.push_back(facts_.Zc[i]);
            omega.push_back(facts_.omega[i]);
            M.push_back(facts_.M[i]);
            Tb.push_back(r.Tb[i]);
        }
        entries_.push_back({present, Conductivity(Tc, Vc, Zc, omega, M, Tb), std::vector<double>(present.size()),
                            std::vector<double>(present.size())});
        return entries_.back();
    }

    const TableFacts& facts_;
    std::vector<Entry> entries_;
};

// The conductivity of one state, its facts written (see TableFacts); `model` holds the Cv of T.
inline double answer_with_facts(const Conductivity& model, TableFacts& facts, PresentModels& present_models,
                                std::vector<std::size_t>& present, StateFacts& found, std::size_t state, double T,
                                double rho, const std::vector<double>& x, const std::vector<double>& cv,
                                int phase_key) {
    const std::size_t n = x.size();
    const double p = facts.p != nullptr ? facts.p[state] : std::numeric_limits<double>::quiet_NaN();
    state_facts(facts.record, facts.limits, T, rho, x.data(), phase_key, cv.data(), p, facts.low_pressure, found);
    double value;
    if (found.correlation == Correlation::dense_gas || (n <= 2 && !facts.low_pressure)) {
        value = model.conductivity(T, rho, x, phase_key);  // the module's own choice of rule, every component
    } else {
        present.clear();
        for (std::size_t i = 0; i < n; ++i) {
            if (x[i] > 0.0) present.push_back(i);
        }
        if (present.size() > 2) {
            found.state |= two_component_rule;
            value = std::numeric_limits<double>::quiet_NaN();
        } else {
            value = present_models.conductivity(present, T, facts.low_pressure ? 0.0 : rho, x, cv, phase_key);
        }
    }
    if (std::isinf(value)) found.state |= no_finite_value;
    facts.flags[state] = found.state;
    facts.region[state] = static_cast<std::uint8_t>(found.region);
    facts.correlation[state] = static_cast<std::uint8_t>(found.correlation);
    for (std::size_t i = 0; i < n; ++i) facts.components[state * n + i] = found.components[i];
    return value;
}

// Conductivities (W/(m K)) of states begin..end-1 into out, and with `facts` their facts beside
// them. CvSource::fill(T, cv) writes the Cv of every component at T (J/(mol K)).
template <class CvSource>
RangeOutcome run_range(const Conductivity& constructed, const CvSource& cv_source, const States& states,
                       const StridedOutput& out, std::size_t begin, std::size_t end, LoopControl& control,
                       TableFacts* facts = nullptr) {
    std::size_t state = begin;
    try {
        Conductivity model = constructed;  // this range's own copy
        const std::size_t n = static_cast<std::size_t>(model.ncomps);
        std::vector<double> cv(n), x(n);
        std::optional<PresentModels> present_models;
        if (facts != nullptr) present_models.emplace(*facts);
        std::vector<std::size_t> present;
        StateFacts found;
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
                const double rho = states.rho[state];
                out.store(state, facts == nullptr ? model.conductivity(T, rho, x, states.phase_key)
                                                  : answer_with_facts(model, *facts, *present_models, present, found,
                                                                      state, T, rho, x, cv, states.phase_key));
            }
        }
    } catch (...) {
        control.record_failure(state);
        return {std::current_exception(), state};
    }
    return {};
}

}  // namespace kernels
