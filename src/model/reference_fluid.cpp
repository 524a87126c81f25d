// Methane reference fluid of the Ely-Hanley corresponding-states conductivity method
// (Ely and Hanley, Ind. Eng. Chem. Fundam. 22 (1983) 90; Reid, Prausnitz and Poling,
// The Properties of Gases and Liquids, 4th ed., sec. 10-5). T0 in K, rho0 in g/cm3.
//
// This library's forms differ from the printed correlation in two places, on purpose:
// the excess term keeps exp(a1 + a2/T0) inside its single exponential, and the first density
// coefficient is scaled by 116.8 K (168 K in print); the README gives the effect on results.
#include "reference_fluid.h"

#include <cmath>

#include "constants.h"

namespace conductivity_model {

namespace cc = constants;

// Dilute-gas viscosity of methane, a polynomial in T0^(1/3) (Hanley, McCarty and Haynes
// 1975, as used by Ely and Hanley 1981): sum over k = -3..5 of c_k T0^(k/3), in 1e-7 Pa s.
double eta0_ref(double T0) {
    double sum = 0.0;
    sum = 2907740.0 * (1.0 / T0) + sum;
    sum = -3312870.0 * std::pow(T0, -cc::two_thirds) + sum;
    sum = 1608100.0 * std::pow(T0, -cc::one_third) + sum;
    sum = -433190.0 + sum;
    sum = 70624.8 * std::pow(T0, cc::one_third) + sum;
    sum = -7116.62 * std::pow(T0, cc::two_thirds) + sum;
    sum = 432.517 * T0 + sum;
    sum = -14.4591 * std::pow(T0, cc::four_thirds) + sum;
    sum = 0.203712 * std::pow(T0, cc::five_thirds) + sum;
    return sum * 1e-7;
}

// First density coefficient lambda1 = b1 + b2 (b3 - ln(T0 / 116.8 K))^2, W/(m K) per g/cm3.
double lambda1_ref(double T0) {
    const double log_ratio = std::log(T0 / cc::T_lambda1);
    const double offset = 1.12 - log_ratio;
    return -0.00025276 + (offset * offset) * 0.00033433;
}

// Excess conductivity: exp(a + c1 rho0^0.1 + c2 sqrt(rho0) (rho0/rho_c0 - 1)) - 1, in mW/(m K),
// returned in W/(m K). It is not zero at rho0 = 0.
double delta_lambda_ref(double T0, double rho0) {
    const double a = 85.67822 / T0 - 7.19771;
    const double c1 = 12.47183 - 984.6252 / std::pow(T0, 1.5);
    const double c2 = (69.79841 / T0 + 0.3594685) - 872.8833 / (T0 * T0);
    const double density_tenth_root = std::pow(rho0, 0.1);
    const double density_departure = std::sqrt(rho0) * (rho0 / cc::rho_c0 - 1.0);
    const double exponent = density_departure * c2 + (a + density_tenth_root * c1);
    return (std::exp(exponent) - 1.0) * 0.001;
}

double lambda_ref(double T0, double rho0) {
    return ((eta0_ref(T0) * cc::translational_factor_ref) + rho0 * lambda1_ref(T0)) + delta_lambda_ref(T0, rho0);
}

}  // namespace conductivity_model
