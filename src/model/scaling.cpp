// Shape factors and reducing ratios of the TRAPP corresponding-states method
// (Ely and Hanley, Ind. Eng. Chem. Fundam. 20 (1981) 323 and 22 (1983) 90): each component k
// is mapped onto methane by f_kk = (Tc_k / Tc0) theta_k and h_kk = (Vc_k / Vc0) phi_k.
#include <cmath>

#include "Conductivity.h"
#include "checks.h"
#include "constants.h"
#include "pair_rules.h"

namespace cc = conductivity_model::constants;
using conductivity_model::cube_root;
using conductivity_model::pair_f;
using conductivity_model::pair_h;
using conductivity_model::require_fractions;

Conductivity::ComponentScaling Conductivity::component_scaling(int k, double T, double rho) const {
    // Reduced temperature, bounded above by 2 only.
    const double reduced_temperature = T / Tc[k];
    const double bounded_temperature = reduced_temperature < 2.0 ? reduced_temperature : 2.0;
    // Reduced volume, bounded to [0.5, 2]; a NaN takes the upper values.
    const double reduced_volume = (1.0 / rho) / Vc[k];
    double bounded_volume;
    double volume_above_half;  // bounded_volume - 0.5, formed by the same tests
    if (reduced_volume <= 0.5) {
        bounded_volume = 0.5;
        volume_above_half = 0.0;
    } else if (reduced_volume < 2.0) {
        bounded_volume = reduced_volume;
        volume_above_half = reduced_volume - 0.5;
    } else {
        bounded_volume = 2.0;
        volume_above_half = 1.5;
    }
    const double log_temperature = std::log(bounded_temperature);
    const double acentric_excess = omega[k] - cc::omega0;

    // theta = 1 + (omega - omega0)(0.09057 - 0.86276 ln Tr+ + (0.31664 - 0.46568/Tr+)(V+ - 0.5))
    const double theta_t1 = -0.86276 * log_temperature + 0.09057;
    const double theta_t2 = (-0.46568 / bounded_temperature + 0.31664) * volume_above_half;
    const double theta = (theta_t2 + theta_t1) * acentric_excess + 1.0;

    // phi = (Zc0/Zc)(1 + (omega - omega0)(0.3949 (V+ - 1.02355) - 0.93281 (V+ - 0.75464) ln Tr+))
    const double phi_p1 = (bounded_volume - 1.02355) * 0.3949;
    const double phi_p2 = ((bounded_volume - 0.75464) * -0.93281) * log_temperature;
    const double phi = (cc::Zc0 / Zc[k]) * ((phi_p2 + phi_p1) * acentric_excess + 1.0);

    return {(Tc[k] * theta) / cc::Tc0, (phi * Vc[k]) / cc::Vc0};
}

double Conductivity::get_f_ij(const double& T, const double& rho, const int& i, const int& j) const {
    check_index(i);
    check_index(j);
    if (i == j) return component_scaling(i, T, rho).f;
    return pair_f(get_f_ij(T, rho, i, i), get_f_ij(T, rho, j, j));
}

double Conductivity::get_h_ij(int i, int j, double T, double rho) const {
    check_index(i);
    check_index(j);
    const double h_ii = component_scaling(i, T, rho).h;
    if (i == j) return h_ii;
    const double h_jj = component_scaling(j, T, rho).h;
    return pair_h(cube_root(h_ii), cube_root(h_jj));
}

// f_x = sum_ij x_i x_j f_ij h_ij / sum_ij x_i x_j h_ij, over all ordered pairs.
double Conductivity::get_f_x(const double& T, const double& rho, const std::vector<double>& x) const {
    require_fractions(x, ncomps);
    double volume_sum = 0.0;
    for (int i = 0; i < ncomps; ++i) {
        for (int j = 0; j < ncomps; ++j) {
            volume_sum = volume_sum + get_h_ij(i, j, T, rho) * (x[j] * x[i]);
        }
    }
    double weighted_sum = 0.0;
    for (int i = 0; i < ncomps; ++i) {
        for (int j = 0; j < ncomps; ++j) {
            weighted_sum = weighted_sum + get_h_ij(i, j, T, rho) * (get_f_ij(T, rho, i, j) * (x[j] * x[i]));
        }
    }
    return weighted_sum / volume_sum;
}
