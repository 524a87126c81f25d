// Methane as the reference fluid of the corresponding-states gas correlations.
// T0 in K, rho0 (mass density) in g/cm3.
#pragma once

namespace conductivity_model {

// Dilute-gas viscosity, Pa s.
double eta0_ref(double T0);
// First density coefficient of the conductivity, W/(m K) per g/cm3.
double lambda1_ref(double T0);
// Excess (dense-fluid) conductivity, W/(m K).
double delta_lambda_ref(double T0, double rho0);
// Reference-fluid conductivity: translational dilute term + first density term + excess, W/(m K).
double lambda_ref(double T0, double rho0);

}  // namespace conductivity_model
