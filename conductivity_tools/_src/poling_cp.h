// Ideal-gas heat capacity polynomials of Poling, Prausnitz and O'Connell, The Properties of
// Gases and Liquids, 5th ed., Appendix A: Cp/R = a0 + a1 T + a2 T^2 + a3 T^3 + a4 T^4, one per
// component, each with the temperature range it was fitted over.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "constants.h"  // the model's

namespace kernels {

// Gas constant, J/(mol K): the model's (conductivity_tools.constants.R reads it from _kernels).
inline constexpr double gas_constant = conductivity_model::constants::R;

class PolingPolynomials {
public:
    using Coefficients = std::array<double, 5>;  // a0 (-), a1 (1/K), a2 (1/K^2), a3 (1/K^3), a4 (1/K^4)

    // One coefficient row and one fitted range (T_min, T_max, K) per component. Throws
    // std::invalid_argument when the lengths differ or a range is reversed.
    PolingPolynomials(std::vector<Coefficients> coefficients, std::vector<double> T_min, std::vector<double> T_max);

    std::size_t size() const { return coefficients_.size(); }
    const std::vector<Coefficients>& coefficients() const { return coefficients_; }
    const std::vector<double>& T_min() const { return T_min_; }
    const std::vector<double>& T_max() const { return T_max_; }

    // Ideal-gas Cp of component k at T (K), J/(mol K), in Horner order: the bits of
    // conductivity_tools.heat_capacity.PolingCp.
    double cp(std::size_t k, double T) const {
        const Coefficients& a = coefficients_[k];
        return gas_constant * (a[0] + T * (a[1] + T * (a[2] + T * (a[3] + T * a[4]))));
    }
    // Ideal-gas Cv = Cp - R of component k at T (K), J/(mol K).
    double cv(std::size_t k, double T) const { return cp(k, T) - gas_constant; }
    // Cv of every component at T into `cv` (size() values).
    void fill(double T, std::vector<double>& cv) const {
        for (std::size_t k = 0; k < coefficients_.size(); ++k) cv[k] = this->cv(k, T);
    }

private:
    std::vector<Coefficients> coefficients_;
    std::vector<double> T_min_;  // K
    std::vector<double> T_max_;  // K
};

}  // namespace kernels
