// Physical constants, the constants of the methane reference fluid and the fractional exponents
// of the correlations, each named once (with its unit). Correlation coefficients that belong to
// one formula only stay beside that formula.
#pragma once

namespace conductivity_model::constants {

// Gas constant, J/(mol K).
inline constexpr double R = 8.31446261815324;
// Translational part of the ideal-gas heat capacity, 1.5 R, J/(mol K).
inline constexpr double Cv_translational = 1.5 * R;
static_assert(Cv_translational == 12.47169392722986, "1.5 R must round to the value the results were formed with");
// Eucken factor of the internal-energy contribution (dimensionless).
inline constexpr double eucken_factor = 1.32;

// Methane, the reference fluid of the corresponding-states gas correlations.
inline constexpr double Tc0 = 190.4;         // critical temperature, K
inline constexpr double Vc0 = 9.92e-5;       // critical molar volume, m3/mol
inline constexpr double omega0 = 0.011;      // acentric factor
inline constexpr double Zc0 = 0.288;         // critical compressibility factor
inline constexpr double M0 = 0.01604;        // molar mass, kg/mol
inline constexpr double M0_g = 1000.0 * M0;  // molar mass, g/mol
static_assert(M0_g == 16.04, "1000 M0 must round to the value the results were formed with");
inline constexpr double rho_c0 = 0.1617;    // critical mass density, g/cm3
inline constexpr double T_lambda1 = 116.8;  // scale temperature of the first density coefficient, K
// Translational conductivity per dilute viscosity, W/(m K) per Pa s: 1944 (about 15R/(4 M0))
// in the reference-fluid conductivity, 1994 in the pure-component dilute-gas conductivity.
inline constexpr double translational_factor_ref = 1944.0;
inline constexpr double translational_factor_dilute = 1994.0;

// Unit conversion: cm3 per m3.
inline constexpr double cm3_per_m3 = 1000000.0;

// Ideal-gas pressure (R rho) T, Pa, below which a gas is treated as dilute.
inline constexpr double dilute_pressure_limit = 1.0;
// The model's choice of gas rule at T (K) and rho (mol/m3): dilute below that pressure; a NaN
// pressure fails the comparison and is dense. The companion's facts choose by it too.
inline bool dilute_gas(double T, double rho) { return (R * rho) * T < dilute_pressure_limit; }

// Fractional exponents of the correlations: each is the double nearest the fraction, the value
// the results were formed with (a negative exponent is the exact negation of one of these).
inline constexpr double one_sixth = 1.0 / 6.0;
inline constexpr double one_third = 1.0 / 3.0;
inline constexpr double two_thirds = 2.0 / 3.0;
inline constexpr double four_thirds = 4.0 / 3.0;
inline constexpr double five_thirds = 5.0 / 3.0;
inline constexpr double eight_thirds = 8.0 / 3.0;
static_assert(one_sixth == 0.16666666666666666 && one_third == 0.3333333333333333 && two_thirds == 0.6666666666666666 &&
                  four_thirds == 1.3333333333333333 && five_thirds == 1.6666666666666667 &&
                  eight_thirds == 2.6666666666666665,
              "each fraction must round to the exponent the results were formed with");

}  // namespace conductivity_model::constants
