// Two-component liquid mixture: Sato-Riedel pure-liquid conductivities (Reid, Prausnitz and
// Poling, 4th ed., eq. 10-9.3) combined by the Filippov rule on mass fractions (eq. 10-12.1),
//   lambda_m = w1 lambda1 + w2 lambda2 - 0.72 w1 w2 (lambda2 - lambda1),  lambda2 >= lambda1.
// Components 0 and 1 are mixed; further components enter only through the mass-fraction sum.
#include <cmath>
#include <limits>

#include "Conductivity.h"
#include "constants.h"

namespace conductivity_model {
namespace {

namespace cc = constants;

// Sato-Riedel: lambda_L = (1.11 / M^(1/2)) (3 + 20 (1 - Tr)^(2/3)) / (3 + 20 (1 - Tbr)^(2/3)),
// M in g/mol, lambda_L in W/(m K). NaN above the critical temperature.
double sato_riedel(double T, double Tc, double Tb, double M) {
    const double reduced_temperature = T / Tc;
    const double reduced_boiling_temperature = Tb / Tc;
    const double mass_factor = 1.11 / std::sqrt(M * 1000.0);  // M in g/mol
    const double top = (20.0 * std::pow(1.0 - reduced_temperature, cc::two_thirds) + 3.0) * mass_factor;
    const double bottom = 20.0 * std::pow(1.0 - reduced_boiling_temperature, cc::two_thirds) + 3.0;
    return top / bottom;
}

}  // namespace
}  // namespace conductivity_model

using conductivity_model::sato_riedel;

double Conductivity::liquid_mixture(double T, const std::vector<double>& x) const {
    if (ncomps == 0) return std::numeric_limits<double>::quiet_NaN();
    const double lambda0 = sato_riedel(T, Tc[0], Tb[0], M[0]);
    if (ncomps == 1) return lambda0;
    const double lambda[2] = {lambda0, sato_riedel(T, Tc[1], Tb[1], M[1])};

    double mass_sum = 0.0;  // sum of x_i M_i over all components, kg/mol
    for (int i = 0; i < ncomps; ++i) mass_sum = mass_sum + x[i] * M[i];
    const double mass_fraction[2] = {(x[0] * M[0]) / mass_sum, (x[1] * M[1]) / mass_sum};

    // The Filippov correction assumes the second liquid conducts better.
    const int low = lambda[0] > lambda[1] ? 1 : 0;
    const int high = 1 - low;
    return (mass_fraction[high] * lambda[high] + mass_fraction[low] * lambda[low]) +
           (lambda[high] - lambda[low]) * ((mass_fraction[low] * (-0.72)) * mass_fraction[high]);
}
