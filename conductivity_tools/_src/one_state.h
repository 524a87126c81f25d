// The one-state path of Mixture.conductivity(T, x, p=...) or (T, x, rho=...) in one call: the
// state's checks, the Peng-Robinson density (from p), Cv from the Poling polynomials and the
// model's conductivity. It answers a state about which the companion has nothing to say - no
// error, no warning, no note of scope or range - or only the scope notes of its components (the
// method not for one, a liquefied gas on the liquid rule, monatomic components on the dense
// rule), which Python writes once per set of components; for any other state it declines, and
// the Python path (which writes every message) takes the state from the start. Plain C++; its
// caller holds the interpreter lock, which also guards the Cv it keeps of the last temperature.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "Conductivity.h"
#include "peng_robinson.h"
#include "poling_cp.h"

namespace kernels {

struct OneStateRecord {
    std::vector<double> Tc, Vc, Zc, omega, M, Tb;  // K, m3/mol, -, -, kg/mol, K
    std::vector<double> kij;                       // n x n row by row, or empty (all 0)
    PolingPolynomials cp;                          // ideal-gas Cp of every component
    std::vector<double> Cp_T_min, Cp_T_max;        // K: where each Cp holds (-inf, inf: everywhere)
    std::vector<bool> not_for;                     // a component the method is not for (a scope note)
};

// An answer: the conductivity, and the components whose scope notes it owes (bit i: component i).
struct OneStateAnswer {
    double value = 0.0;                 // W/(m K)
    bool scope_notes = false;           // true: the masks name what Python must write
    std::uint64_t present = 0;          // x_i > 0
    std::uint64_t monatomic = 0;        // present, Cv within 0.01 R of 1.5 R, on the dense rule with others present
};

class OneState {
public:
    explicit OneState(OneStateRecord record);

    std::size_t size() const { return record_.Tc.size(); }

    // Thermal conductivity, W/(m K), at T (K), p (Pa), mole fractions x (size() values, not yet
    // checked), phase_key 1 liquid or 2 gas: the value of the Python path, bit for bit, or
    // nothing where that path would raise, warn or note anything but its components' scope notes.
    std::optional<OneStateAnswer> conductivity(double T, double p, const std::vector<double>& x, int phase_key);
    // The same at a given molar density rho (mol/m3, not yet checked): Mixture.conductivity(T, x, rho=...).
    std::optional<OneStateAnswer> conductivity_at_density(double T, double rho, const std::vector<double>& x,
                                                          int phase_key);

private:
    // The checks of Cv and the notes, then the model's value, at a density found or given.
    std::optional<OneStateAnswer> answer_at(double T, double rho, const std::vector<double>& x, int phase_key);
    bool fractions_hold(const std::vector<double>& x) const;
    bool Cv_holds(double T);  // Cv at T into cv_, its Cp in range and above 2.5 R
    // False where the state has a note other than its components' scope notes; those into `answer`.
    bool only_scope_notes(double T, double rho, const std::vector<double>& x, int phase_key,
                          OneStateAnswer& answer) const;

    OneStateRecord record_;
    PengRobinson solver_;
    PengRobinsonParameters parameters_;  // at the last call's T
    Conductivity model_;
    std::vector<double> cv_;  // J/(mol K) at T_of_cv_
    double T_of_cv_ = 0.0;
    bool holds_cv_ = false;
};

}  // namespace kernels
