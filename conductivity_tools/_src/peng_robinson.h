// Peng-Robinson density of one phase at (T, p) for a mixture (Peng and Robinson, Ind. Eng.
// Chem. Fundam. 15 (1976) 59), van der Waals one-fluid mixing, with the root of the phase asked
// for checked: which roots exist, whether the phase is metastable (residual Gibbs energies), and
// for a mixture below the highest Tc of its present components whether the state lies inside the
// two-phase envelope (Wilson-screened tangent-plane test, Michelsen, Fluid Phase Equilib. 9
// (1982) 1). Every step in the order of operations of validation/peng_robinson.py, so that the
// density is the same bits. Plain C++: it runs with the interpreter lock released.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kernels {

// What a state is, or why the phase asked for has no density there. Python writes the texts.
enum class DensityCode : std::uint8_t {
    gas = 0,
    liquid = 1,
    supercritical = 2,
    no_physical_root = 3,       // no root with V > b
    no_gas = 4,                 // only a liquid root; `number` its density
    no_liquid_supercritical = 5,  // the one root is supercritical; `number` its density
    no_liquid_gas = 6,          // only a gas root; `number` its density
    math_domain = 7,            // a step raised ValueError("math domain error")
    power_range = 8,            // OverflowError of x ** y
    exp_range = 9,              // OverflowError of math.exp
    zero_division = 10,         // ZeroDivisionError
};

// Notes of a density found (flags): why the answer may not be the stable phase.
enum DensityNote : std::uint8_t {
    metastable = 1,         // the other root has the lower Gibbs energy; `number` its density
    inside_envelope = 2,    // the one-phase state splits (tangent-plane test)
    error_in_envelope = 4,  // with no_gas / no_liquid_*: the state splits into gas and liquid
};

struct DensityResult {
    double rho = 0.0;     // mol/m3 of the phase asked for (codes gas, liquid, supercritical)
    DensityCode code = DensityCode::gas;
    std::uint8_t notes = 0;
    double number = 0.0;  // mol/m3: the other root (metastable) or the one root (no_gas, no_liquid_*)
};

enum class Phase { gas, liquid, stable };

// The equation's parameters at one temperature: a_i(T) (Pa m6/mol2), b_i (m3/mol) and
// a_ij = (a_i a_j)^(1/2) (1 - k_ij), n x n row by row.
struct PengRobinsonParameters {
    std::vector<double> a, b, a_ij;
    // exp(5.373 (1 + omega_i) (1 - Tc_i / T)), Wilson's K_i times p / pc_i: left empty until the
    // first tangent-plane test at T needs it, then kept with the rest.
    mutable std::vector<double> wilson_factor;
    double T = 0.0;      // K
    double RT_squared = 0.0;  // (R T) ** 2, (J/mol)^2
    bool held = false;   // false: none computed yet
    std::size_t n() const { return a.size(); }
    double cross(std::size_t i, std::size_t j) const { return a_ij[i * a.size() + j]; }
};

// The parts of the parameters that do not depend on T, each component's by the expression the
// parameters at T took it by: pc_i = Zc_i R Tc_i / Vc_i (Pa), kappa_i, a_c,i = omega_a (R Tc_i)^2 / pc_i
// (Pa m6/mol2), b_i (m3/mol), 1 - k_ij (empty for all zero) and Wilson's 5.373 (1 + omega_i).
struct PengRobinsonConstants {
    std::vector<double> pc, kappa, a_c, b, one_minus_kij, wilson_slope;
    // false where one of them raised (a zero Vc, an overflowing omega): then the parameters at
    // every T raise too, and they are taken from the critical constants, to raise as before.
    bool held = false;
};

// The equation's constants of a mixture; kij empty for all zero, else n x n row by row.
class PengRobinson {
public:
    PengRobinson(std::vector<double> Tc, std::vector<double> Vc, std::vector<double> Zc, std::vector<double> omega,
                 std::vector<double> kij);

    std::size_t size() const { return Tc_.size(); }

    // The density of `phase` (gas or liquid) at T (K), p (Pa) and mole fractions x (size()
    // values). Never throws: a state without that phase is a code. `at_T`, when given, keeps
    // the parameters of the last temperature for the next call (the same bits, computed once).
    DensityResult density(double T, double p, const double* x, Phase phase,
                          PengRobinsonParameters* at_T = nullptr) const;

private:
    std::vector<double> Tc_, Vc_, Zc_, omega_, kij_;
    PengRobinsonConstants constants_;  // of Tc_ .. kij_, computed once at construction
};

}  // namespace kernels
