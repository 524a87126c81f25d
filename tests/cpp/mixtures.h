// Component constants for the model's unit tests (Poling, Prausnitz and O'Connell, 5th ed.,
// Appendix A; Cv near 300 K), and a helper that builds mixtures from them.
#pragma once

#include <cstddef>
#include <vector>

#include "Conductivity.h"

struct Component {
    double Tc, Vc, Zc, omega, M, Tb, Cv;
};

// A natural gas and its heavier tail, methane first.
inline const std::vector<Component>& natural_gas_components() {
    static const std::vector<Component> table = {
        {190.56, 9.86e-5, 0.286, 0.011, 0.016043, 111.66, 27.4},    // methane
        {305.32, 1.455e-4, 0.279, 0.099, 0.030070, 184.55, 44.2},   // ethane
        {369.83, 2.000e-4, 0.276, 0.152, 0.044097, 231.02, 65.3},   // propane
        {126.20, 8.98e-5, 0.289, 0.037, 0.028014, 77.35, 20.8},     // nitrogen
        {304.12, 9.407e-5, 0.274, 0.225, 0.044010, 194.67, 28.8},   // carbon dioxide
        {425.12, 2.550e-4, 0.274, 0.200, 0.058123, 272.66, 90.2},   // n-butane
        {407.85, 2.627e-4, 0.278, 0.186, 0.058123, 261.34, 88.3},   // isobutane
        {469.70, 3.130e-4, 0.270, 0.252, 0.072150, 309.22, 111.8},  // n-pentane
        {460.4, 3.06e-4, 0.267, 0.227, 0.072151, 301.0, 135.9},     // 2-methylbutane
        {507.60, 3.680e-4, 0.264, 0.300, 0.086177, 341.88, 134.8},  // n-hexane
        {373.40, 9.80e-5, 0.284, 0.090, 0.034082, 212.84, 25.9},    // hydrogen sulfide
        {540.20, 4.280e-4, 0.261, 0.350, 0.100204, 371.58, 157.6},  // n-heptane
        {282.34, 1.311e-4, 0.281, 0.087, 0.028054, 169.42, 34.6},   // ethylene
        {364.90, 1.846e-4, 0.280, 0.142, 0.042081, 225.46, 56.0},   // propylene
        {154.58, 7.337e-5, 0.288, 0.022, 0.031999, 90.17, 21.1},    // oxygen
        {150.86, 7.457e-5, 0.291, -0.002, 0.039948, 87.27, 12.47},  // argon
        {132.85, 9.310e-5, 0.292, 0.045, 0.028010, 81.66, 20.8},    // carbon monoxide
        {5.19, 5.73e-5, 0.302, -0.390, 0.004003, 4.30, 12.47},      // helium
        {568.70, 4.920e-4, 0.259, 0.399, 0.114231, 398.83, 180.4},  // n-octane
        {647.14, 5.595e-5, 0.229, 0.344, 0.018015, 373.15, 25.3},   // water
    };
    return table;
}

// The reference fluid's own constants: f = h = 1 at every state.
inline Component reference_methane() { return {190.4, 9.92e-5, 0.288, 0.011, 0.01604, 111.6, 27.0}; }

inline Conductivity make_mixture(const std::vector<Component>& components) {
    std::vector<double> Tc, Vc, Zc, omega, M, Tb, Cv;
    for (const Component& c : components) {
        Tc.push_back(c.Tc); Vc.push_back(c.Vc); Zc.push_back(c.Zc); omega.push_back(c.omega);
        M.push_back(c.M); Tb.push_back(c.Tb); Cv.push_back(c.Cv);
    }
    Conductivity mixture(Tc, Vc, Zc, omega, M, Tb);
    mixture.set_Cv(Cv);
    return mixture;
}

// The first n natural-gas components, with fractions falling by 0.85 from one to the next.
inline Conductivity natural_gas(std::size_t n) {
    const auto& table = natural_gas_components();
    return make_mixture(std::vector<Component>(table.begin(), table.begin() + static_cast<long>(n)));
}

inline std::vector<double> natural_gas_fractions(std::size_t n) {
    std::vector<double> x;
    double weight = 1.0, total = 0.0;
    for (std::size_t k = 0; k < n; ++k, weight *= 0.85) { x.push_back(weight); total += weight; }
    for (double& value : x) value /= total;
    return x;
}
