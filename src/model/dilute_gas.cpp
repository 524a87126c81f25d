// Nearly ideal two-component gas mixture: the Wassiljewa equation with Mason-Saxena
// coefficients, the ratio of translational conductivities from the Roy-Thodos temperature
// function and reducing parameter (Poling, Prausnitz and O'Connell, 5th ed., eqs. 10-6.1 to
// 10-6.5). Components 0 and 1 take part; a one-component mixture is its own dilute gas.
#include <cmath>
#include <limits>

#include "Conductivity.h"
#include "constants.h"

namespace conductivity_model {
namespace {

// Roy-Thodos reducing parameter Gamma = 210 (Tc M^3 / Pc^4)^(1/6); only ratios of it are used,
// so the units of M and Pc cancel. M * 0.001 (M in kg/mol) is no unit conversion: it scales
// every Gamma by the same factor, which the ratio removes.
double roy_thodos_gamma(double Tc, double Pc, double M) {
    return 210.0 * std::pow((std::pow(M * 0.001, 3.0) * Tc) / std::pow(Pc, 4.0), constants::one_sixth);
}

// Roy-Thodos temperature function exp(0.0464 Tr) - exp(-0.2412 Tr).
double roy_thodos_temperature_function(double reduced_temperature) {
    return std::exp(0.0464 * reduced_temperature) - std::exp(-0.2412 * reduced_temperature);
}

// Mason-Saxena A_ij from the translational conductivity ratio lambda_tr,i / lambda_tr,j.
double mason_saxena(double translational_ratio, double M_i, double M_j) {
    const double bracket = 1.0 + std::sqrt(translational_ratio) * std::pow(M_i / M_j, 0.25);
    return (bracket * bracket) / std::sqrt(8.0 * (1.0 + M_i / M_j));
}

}  // namespace
}  // namespace conductivity_model

using conductivity_model::mason_saxena;
using conductivity_model::roy_thodos_gamma;
using conductivity_model::roy_thodos_temperature_function;

double Conductivity::dilute_gas_mixture(double T, double rho, const std::vector<double>& x) const {
    if (ncomps == 0) return std::numeric_limits<double>::quiet_NaN();
    if (ncomps == 1) return get_lambda_dilute(T, rho, 0);

    const double gamma0 = roy_thodos_gamma(Tc[0], Pc[0], M[0]);
    const double gamma1 = roy_thodos_gamma(Tc[1], Pc[1], M[1]);
    const double g0 = roy_thodos_temperature_function(T / Tc[0]);
    const double g1 = roy_thodos_temperature_function(T / Tc[1]);
    // lambda_tr,0 / lambda_tr,1 = (g0 / Gamma0) / (g1 / Gamma1) = P0 / P1
    const double P0 = g0 * gamma1;
    const double P1 = g1 * gamma0;
    const double A01 = mason_saxena(P0 / P1, M[0], M[1]);
    const double A10 = mason_saxena(P1 / P0, M[1], M[0]);

    const double lambda0 = get_lambda_dilute(T, rho, 0);
    const double lambda1 = get_lambda_dilute(T, rho, 1);
    return x[0] * lambda0 / (x[0] + A01 * x[1]) + x[1] * lambda1 / (A10 * x[0] + x[1]);
}
