// The dense-gas path forms each component's terms once and each pair once. These tests hold
// it to the mixture written with the member operations, pair by pair, in the documented
// order of operations: the two must agree to the last bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Conductivity.h"
#include "constants.h"
#include "mixtures.h"
#include "reference_fluid.h"

using conductivity_model::lambda_ref;

namespace {

double dense_gas_by_member_operations(const Conductivity& mixture, double T, double rho, const std::vector<double>& x) {
    const int n = mixture.ncomps;
    const double f_x = mixture.get_f_x(T, rho, x);
    double h_x = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) h_x = h_x + mixture.get_h_ij(i, j, T, rho) * (x[j] * x[i]);
    double S_M = 0.0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double M_ij =
                i == j ? mixture.M[i] : ((2.0 * mixture.M[i]) * mixture.M[j]) / (mixture.M[j] + mixture.M[i]);
            S_M = S_M + (std::pow(mixture.get_h_ij(i, j, T, rho), -1.3333333333333333) *
                         (std::sqrt(mixture.get_f_ij(T, rho, i, j)) * (x[j] * x[i]))) /
                            std::sqrt(M_ij);
        }
    }
    const double M_x = (f_x * std::pow(S_M, -2.0)) * std::pow(h_x, -2.6666666666666665);
    const double T0 = T / f_x;
    const double rho0 = (16.04 * h_x) / (1000000.0 / rho);
    const double F_lambda = std::sqrt((f_x * 0.01604) / M_x) / std::pow(h_x, 0.6666666666666666);
    const double translational = lambda_ref(T0, rho0) * F_lambda;
    double internal = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) internal = internal + mixture.get_lambda_int(T, rho, i, j) * (x[j] * x[i]);
    return translational + internal;
}

std::uint64_t bits(double value) {
    std::uint64_t out;
    std::memcpy(&out, &value, sizeof out);
    return out;
}

bool same_bits(double a, double b) { return bits(a) == bits(b) || (std::isnan(a) && std::isnan(b)); }

}  // namespace

TEST(DensePath, AgreesBitForBitWithTheMemberOperations) {
    // States on every side of the bounds: reduced temperatures below 0.5 and above 2 for some
    // components, reduced volumes below 0.5, between, and above 2.
    const double states[][2] = {{300.0, 40.0},    {370.8, 6289.3}, {150.0, 20000.0}, {1200.0, 100.0}, {90.0, 1.0},
                                {500.0, 15000.0}, {60.0, 30000.0}, {2000.0, 1e5},    {273.15, 44.6},  {400.0, 2500.0}};
    int compared = 0;
    for (std::size_t n = 1; n <= 20; ++n) {
        Conductivity mixture = natural_gas(n);
        std::vector<double> falling = natural_gas_fractions(n), uneven(n), unnormalised(n);
        for (std::size_t k = 0; k < n; ++k) {
            uneven[k] = (k % 3 == 0) ? 0.0 : 1.0 / static_cast<double>(k + 1);
            unnormalised[k] = 0.3 + 0.1 * static_cast<double>(k);
        }
        for (const auto& x : {falling, uneven, unnormalised}) {
            for (const auto& state : states) {
                const double T = state[0], rho = state[1];
                ASSERT_GE((conductivity_model::constants::R * rho) * T, 1.0);
                const double fast = mixture.conductivity(T, rho, x, 2);
                const double written = dense_gas_by_member_operations(mixture, T, rho, x);
                ASSERT_TRUE(same_bits(fast, written))
                    << "n=" << n << " T=" << T << " rho=" << rho << " fast=" << fast << " written=" << written;
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 20 * 3 * 10);
}

TEST(DensePath, MixturesLargerThanTheInlineBuffers) {
    // 30 components: the per-call work arrays move to the heap; results stay the same bits.
    std::vector<Component> components;
    for (int k = 0; k < 30; ++k) components.push_back(natural_gas_components()[static_cast<std::size_t>(k % 20)]);
    Conductivity mixture = make_mixture(components);
    std::vector<double> x(30, 1.0 / 30.0);
    EXPECT_TRUE(same_bits(mixture.conductivity(350.0, 3000.0, x, 2),
                          dense_gas_by_member_operations(mixture, 350.0, 3000.0, x)));
}

TEST(DensePath, ReferenceFluidMapsOntoItself) {
    Conductivity reference = make_mixture({reference_methane()});
    const int k0 = 0;
    for (double T : {150.0, 300.0}) {
        for (double rho : {100.0, 10000.0}) {
            const double expected = lambda_ref(T, 16.04 * rho / 1e6) + reference.get_lambda_int(T, rho, k0, k0);
            EXPECT_NEAR(reference.conductivity(T, rho, {1.0}, 2), expected, 1e-15);
        }
    }
}

TEST(DensePath, OneComponentHasItsOwnMolarMass) {
    // With x = (1), M_x = f S_M^-2 h^(-8/3) = M whatever the other constants: the scaling
    // factor reduces to sqrt(f M0 / M) h^(-2/3), the translational scaling of the component.
    Conductivity mixture = natural_gas(6);
    for (int k = 0; k < 6; ++k) {
        Conductivity one = make_mixture({natural_gas_components()[static_cast<std::size_t>(k)]});
        const double T = 320.0, rho = 900.0;
        const int index = 0;
        const double f = one.get_f_ij(T, rho, index, index), h = one.get_h_ij(0, 0, T, rho);
        const double F_lambda = std::sqrt(f * 0.01604 / one.M[0]) / std::pow(h, 2.0 / 3.0);
        const double expected =
            lambda_ref(T / f, 16.04 * h * rho / 1e6) * F_lambda + one.get_lambda_int(T, rho, index, index);
        EXPECT_NEAR(one.conductivity(T, rho, {1.0}, 2), expected, 1e-14) << k;
    }
}
