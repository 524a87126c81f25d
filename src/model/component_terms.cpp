// Pure-component gas terms by corresponding states with methane (Ely and Hanley 1983):
//   viscosity      eta_k = eta0_ref(T/f) sqrt(f M_k / M0) h^(-2/3)              [Pa s]
//   internal part  lambda_int = 1.32 eta_k (Cv_k - 1.5 R) / M_k  (modified Eucken) [W/(m K)]
//   translational  lambda_trans = 1994 eta0_ref(T/f) sqrt(f M0 / M_k) h^(-2/3)   [W/(m K)]
#include <cmath>

#include "Conductivity.h"
#include "constants.h"
#include "pair_rules.h"
#include "reference_fluid.h"

namespace cc = conductivity_model::constants;
using conductivity_model::eta0_ref;
using conductivity_model::pair_lambda_int;

Conductivity::ComponentGasTerms Conductivity::component_gas_terms(int k, double T, double rho) const {
    const ComponentScaling scaling = component_scaling(k, T, rho);
    const double reference_temperature = T / scaling.f;                  // T0, K
    const double reference_viscosity = eta0_ref(reference_temperature);  // Pa s
    const double mass_scaling = std::sqrt((scaling.f * cc::M0) / M[k]);
    const double state_scaling = mass_scaling / std::pow(scaling.h, cc::two_thirds);

    const double eucken = (((state_scaling * reference_viscosity) * M[k]) / cc::M0) * cc::eucken_factor;
    const double lambda_int = ((Cv[k] - cc::Cv_translational) * eucken) / M[k];
    const double lambda_trans = state_scaling * (reference_viscosity * cc::translational_factor_dilute);
    return {scaling.f, scaling.h, lambda_int, lambda_trans};
}

double Conductivity::get_lambda_int(const double& T, const double& rho, const int& i, const int& j) const {
    check_index(i);
    check_index(j);
    if (i != j) return pair_lambda_int(get_lambda_int(T, rho, i, i), get_lambda_int(T, rho, j, j));
    return component_gas_terms(i, T, rho).lambda_int;
}

double Conductivity::get_lambda_dilute(const double& T, const double& rho, const int& i) const {
    check_index(i);
    const ComponentGasTerms terms = component_gas_terms(i, T, rho);
    return terms.lambda_int + terms.lambda_trans;
}
