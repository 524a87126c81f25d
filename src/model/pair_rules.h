// Combining rules of the corresponding-states mixture (Ely and Hanley 1981, 1983): how the
// pure-component values of components i and j give the value of the pair (i, j).
// Every rule is symmetric in i and j to the last bit.
#pragma once

#include <cmath>

#include "constants.h"

namespace conductivity_model {

// h^(1/3), with the general power function (std::cbrt may differ in the last bit).
inline double cube_root(double h) { return std::pow(h, constants::one_third); }

// f_ij = sqrt(f_ii f_jj), the geometric mean.
inline double pair_f(double f_ii, double f_jj) { return std::sqrt(f_ii * f_jj); }

// h_ij = (h_ii^(1/3) + h_jj^(1/3))^3 / 8, from the cube roots of the pure values.
inline double pair_h(double cube_root_ii, double cube_root_jj) {
    return std::pow(cube_root_ii + cube_root_jj, 3.0) * 0.125;
}

// Internal-energy contribution of a pair: the harmonic mean 2ab / (a + b). Two monatomic gases
// (Cv = 1.5 R) have no internal part each, and none together: 0, not 0/0.
inline double pair_lambda_int(double a, double b) {
    if (a == 0.0 && b == 0.0) return 0.0;
    return ((a + a) * b) / (a + b);
}

// Molar mass of an unlike pair, 2 M_i M_j / (M_i + M_j), kg/mol.
inline double pair_molar_mass(double M_i, double M_j) { return ((2.0 * M_i) * M_j) / (M_j + M_i); }

}  // namespace conductivity_model
