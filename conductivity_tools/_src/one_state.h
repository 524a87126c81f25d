// The one-state path of Mixture.conductivity(T, x, p=...) in one call: the state's checks, the
// Peng-Robinson density, Cv from the Poling polynomials and the model's conductivity. It answers
// only a state about which the companion has nothing to say - no error, no warning, no note of
// scope or range - and otherwise declines, so that the Python path (which writes every message)
// takes the state from the start. Plain C++; its caller holds the interpreter lock, which
// also guards the Cv it keeps of the last temperature.
#pragma once

#include <cstddef>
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

class OneState {
public:
    explicit OneState(OneStateRecord record);

    std::size_t size() const { return record_.Tc.size(); }

    // Thermal conductivity, W/(m K), at T (K), p (Pa), mole fractions x (size() values, not yet
    // checked), phase_key 1 liquid or 2 gas: the value of the Python path, bit for bit, or
    // nothing where that path would raise, warn or note anything.
    std::optional<double> conductivity(double T, double p, const std::vector<double>& x, int phase_key);

private:
    bool fractions_hold(const std::vector<double>& x) const;
    bool Cv_holds(double T);  // Cv at T into cv_, its Cp in range and above 2.5 R
    bool nothing_to_note(double T, double rho, const std::vector<double>& x, int phase_key) const;

    OneStateRecord record_;
    PengRobinson solver_;
    Conductivity model_;
    std::vector<double> cv_;  // J/(mol K) at T_of_cv_
    double T_of_cv_ = 0.0;
    bool holds_cv_ = false;
};

}  // namespace kernels
