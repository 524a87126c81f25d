// Dense-gas mixture by corresponding states with methane (Ely and Hanley, Ind. Eng. Chem.
// Fundam. 22 (1983) 90; Reid, Prausnitz and Poling, 4th ed., eqs. 10-5.x):
//   lambda_m = F_lambda lambda_ref(T/f_x, rho0) + sum_ij x_i x_j lambda_int,ij
//   f_x h_x = sum_ij x_i x_j f_ij h_ij,   h_x = sum_ij x_i x_j h_ij,
//   M_x = f_x S_M^-2 h_x^(-8/3),  S_M = sum_ij x_i x_j f_ij^(1/2) M_ij^(-1/2) h_ij^(-4/3),
//   F_lambda = (f_x M0 / M_x)^(1/2) h_x^(-2/3),  rho0 = M0 h_x rho  (g/cm3).
// Each component's terms are formed once per call and each unordered pair once; the sums run
// over all ordered pairs (i outer, j inner), so every value equals that of the member
// operations get_f_x, get_h_ij, get_f_ij and get_lambda_int summed in the same order.
#include <cmath>
#include <cstddef>

#include "Conductivity.h"
#include "constants.h"
#include "pair_rules.h"
#include "reference_fluid.h"
#include "scratch.h"

namespace conductivity_model {
namespace {

namespace cc = constants;

constexpr std::size_t kInlineComponents = 24;
constexpr std::size_t kInlinePairs = kInlineComponents * (kInlineComponents + 1) / 2;

struct ComponentState {
    double f;            // f_kk
    double h;            // h_kk
    double cube_root_h;  // h_kk^(1/3)
    double lambda_int;   // internal-energy contribution of the pure component, W/(m K)
};

// The four terms that one pair (i, j) adds to the mixture sums, already weighted by x_j x_i.
struct PairTerms {
    double volume;             // h_ij x_j x_i                  -> h_x
    double weighted_volume;    // h_ij f_ij x_j x_i             -> f_x h_x
    double molar_mass_weight;  // h_ij^(-4/3) f_ij^(1/2) x_j x_i / M_ij^(1/2)  -> S_M
    double internal;           // lambda_int,ij x_j x_i         -> internal part
};

PairTerms pair_terms(double f_ij, double h_ij, double M_ij, double lambda_int_ij, double weight) {
    return {
        h_ij * weight,
        h_ij * (f_ij * weight),
        (std::pow(h_ij, -cc::four_thirds) * (std::sqrt(f_ij) * weight)) / std::sqrt(M_ij),
        lambda_int_ij * weight,
    };
}

}  // namespace
}  // namespace conductivity_model

namespace cc = conductivity_model::constants;
using conductivity_model::ComponentState;
using conductivity_model::cube_root;
using conductivity_model::kInlineComponents;
using conductivity_model::kInlinePairs;
using conductivity_model::lambda_ref;
using conductivity_model::pair_f;
using conductivity_model::pair_h;
using conductivity_model::pair_lambda_int;
using conductivity_model::pair_molar_mass;
using conductivity_model::pair_terms;
using conductivity_model::PairTerms;
using conductivity_model::ScratchArray;

double Conductivity::dense_gas_mixture(double T, double rho, const std::vector<double>& x) const {
    const std::size_t n = static_cast<std::size_t>(ncomps);
    ScratchArray<ComponentState, kInlineComponents> state(n);
    for (std::size_t k = 0; k < n; ++k) {
        const ComponentGasTerms terms = component_gas_terms(static_cast<int>(k), T, rho);
        state[k] = {terms.f, terms.h, cube_root(terms.h), terms.lambda_int};
    }

    // Pairs (i, j) with i < j, stored row by row, are reused for (j, i). The + 1 is a spare
    // slot that no index reaches: it keeps the array non-empty for one component (no pairs).
    ScratchArray<PairTerms, kInlinePairs> upper(n * (n - 1) / 2 + 1);
    auto upper_index = [n](std::size_t i, std::size_t j) { return i * (2 * n - i - 1) / 2 + (j - i - 1); };

    double volume_sum = 0.0, weighted_volume_sum = 0.0, molar_mass_sum = 0.0, internal_sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            PairTerms terms;
            if (j < i) {
                terms = upper[upper_index(j, i)];
            } else if (j == i) {
                terms = pair_terms(state[i].f, state[i].h, M[i], state[i].lambda_int, x[i] * x[i]);
            } else {
                terms = pair_terms(pair_f(state[i].f, state[j].f), pair_h(state[i].cube_root_h, state[j].cube_root_h),
                                   pair_molar_mass(M[i], M[j]),
                                   pair_lambda_int(state[i].lambda_int, state[j].lambda_int), x[j] * x[i]);
                upper[upper_index(i, j)] = terms;
            }
            volume_sum = volume_sum + terms.volume;
            weighted_volume_sum = weighted_volume_sum + terms.weighted_volume;
            molar_mass_sum = molar_mass_sum + terms.molar_mass_weight;
            internal_sum = internal_sum + terms.internal;
        }
    }

    const double f_x = weighted_volume_sum / volume_sum;  // mixture temperature reducing ratio
    const double h_x = volume_sum;                        // mixture volume reducing ratio
    const double M_x = (f_x * std::pow(molar_mass_sum, -2.0)) * std::pow(h_x, -cc::eight_thirds);
    const double reference_temperature = T / f_x;                                // T0, K
    const double reference_density = (cc::M0_g * h_x) / (cc::cm3_per_m3 / rho);  // rho0, g/cm3
    const double scaling = std::sqrt((f_x * cc::M0) / M_x) / std::pow(h_x, cc::two_thirds);
    const double translational = lambda_ref(reference_temperature, reference_density) * scaling;
    return translational + internal_sum;
}
