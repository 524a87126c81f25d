// The one-state path of Mixture.conductivity(T, x, p=...) or (T, x, rho=...) in one call: the
// Peng-Robinson density (from p), Cv from the Poling polynomials, the state's facts (facts.h)
// and the model's conductivity. It decides no wording: it returns what it found, and where
// anything is remarkable Python's words say what is owed (conductivity_tools/words.py). Where
// the answer needs Python (an error, a Cp outside its range, a record's Cp that is not
// compiled, a two-component rule on a record of more), it stops there and hands on what it
// found, the density included. Plain C++; its caller holds the interpreter lock, which also
// guards the Cv it keeps of the last temperature.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "Conductivity.h"
#include "facts.h"
#include "peng_robinson.h"
#include "poling_cp.h"

namespace kernels {

struct OneStateRecord {
    std::vector<double> Tc, Vc, Zc, omega, M, Tb;  // K, m3/mol, -, -, kg/mol, K
    std::vector<double> kij;                       // n x n row by row, or empty (all 0)
    std::optional<PolingPolynomials> cp;           // ideal-gas Cp of every component, or none compiled
    std::vector<double> Cp_T_min, Cp_T_max;        // K: where each Cp holds (-inf, inf: everywhere)
    std::vector<bool> not_for;                     // a component the method is not for
    std::vector<bool> refused_liquid;              // refused as a liquid (FactsRecord), or empty
    std::vector<double> refused_gas_from_T;        // K: refused as a gas from it up, or empty
    std::vector<std::uint32_t> refused_gas_regions;  // refused as a gas in these regions (FactsRecord), or empty
};

// What one call found. `facts.state` 0: nothing is remarkable, and `value` is the answer.
struct OneStateAnswer {
    double value = 0.0;        // W/(m K); meaningful unless a flag leaves the answer to Python
    DensityResult density;     // from p (for a density given: its rho, code gas)
    StateFacts facts;          // complete unless density_error, Cp_outside, Cp_low or Cp_not_compiled
};

// The flags after which the value is Python's to find.
inline constexpr std::uint32_t answer_left_to_python =
    density_error | Cp_outside | Cp_low | Cp_not_compiled | two_component_rule | model_error | no_finite_value;

class OneState {
public:
    OneState(OneStateRecord record, Limits limits);

    std::size_t size() const { return record_.Tc.size(); }
    const Limits& limits() const { return limits_; }

    // At T (K), p (Pa), mole fractions x (size() values), phase_key 1 liquid or 2 gas: false
    // where the arguments are not those of a state (a T, p or fractions that Python's checks
    // refuse); else true, with what was found in `answer`.
    bool conductivity(double T, double p, const std::vector<double>& x, int phase_key, OneStateAnswer& answer);
    // The same at a given molar density rho (mol/m3): Mixture.conductivity(T, x, rho=...).
    bool conductivity_at_density(double T, double rho, const std::vector<double>& x, int phase_key,
                                 OneStateAnswer& answer);
    // The facts of a state whose density and Cv (J/(mol K)) Python found; p (Pa) NaN unless
    // the density came from Peng-Robinson at it.
    void facts(double T, double rho, const double* x, int phase_key, const double* Cv, double p, bool low_pressure,
               StateFacts& into) const {
        state_facts(facts_record_, limits_, T, rho, x, phase_key, Cv, p, low_pressure, into);
    }

private:
    void answer_at(double T, double rho, const std::vector<double>& x, int phase_key, double p,
                   OneStateAnswer& answer);
    bool fractions_hold(const std::vector<double>& x) const;
    bool temperature_taken(double T) const {  // within the temperatures the companion takes at all
        return limits_.lowest_temperature <= T && T <= limits_.highest_temperature;
    }
    // Cv at T into cv_; 0, or the Cp flag that stops the answer (a liquid's never stops it)
    std::uint32_t Cv_at(double T, bool liquid);
    std::uint32_t liquid_Cv_at(double T);  // a liquid's Cv at T into cv_ (NaN outside a Cp range); 0

    OneStateRecord record_;
    FactsRecord facts_record_;
    Limits limits_;
    PengRobinson solver_;
    PengRobinsonParameters parameters_;  // at the last call's T
    Conductivity model_;
    std::vector<double> cv_;  // J/(mol K) at T_of_cv_
    double T_of_cv_ = 0.0;
    bool holds_cv_ = false;
    bool liquid_cv_ = false;  // cv_ holds a liquid's (NaN outside a Cp range)
};

}  // namespace kernels
