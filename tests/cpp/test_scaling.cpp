/*
 * Checks the temperature ratio f and volume ratio h that a Conductivity mixture computes against a
 * reference fluid. The tests move from pure components, through the bounds on reduced temperature
 * and volume, to pair values and finally the mixture-wide f_x. Exact comparisons are used where
 * two calls should reach identical arithmetic, and small tolerances where the expected value is
 * recomputed by another route.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Conductivity.h"
#include "mixtures.h"

namespace {

const int k0 = 0;

// A component whose critical volume is a power of two, so that chosen densities give reduced
// volumes of exactly 0.5 and 2.
Conductivity power_of_two_volume() { return make_mixture({{400.0, 1.0 / 4096.0, 0.27, 0.25, 0.06, 300.0, 80.0}}); }

// Inverts Vr = (1 / rho) / Vc for Vc = 1/4096. A reduced volume of 0.5 gives 8192 and 2 gives
// 2048, both powers of two, so converting back loses nothing to rounding.
double rho_for_reduced_volume(double reduced_volume) { return 4096.0 / reduced_volume; }

}  // namespace

TEST(Scaling, ReferenceFluidHasUnitRatiosExactly) {
    Conductivity reference = make_mixture({reference_methane()});
    for (double T : {1.0, 50.0, 190.4, 300.0, 1000.0, 1e5}) {
        // Zero density means an infinite molar volume. Without the upper bound, a zero acentric
        // correction times infinity would be NaN instead of leaving the ratio at 1.
        for (double rho : {0.0, 1e-6, 1.0, 1e3, 1e4, 3e4, 1e8}) {
            EXPECT_EQ(reference.get_f_ij(T, rho, k0, k0), 1.0) << T << " " << rho;
            EXPECT_EQ(reference.get_h_ij(0, 0, T, rho), 1.0) << T << " " << rho;
        }
    }
}

TEST(Scaling, ShapeFactorsFollowTheirClosedForm) {
    Conductivity mixture = natural_gas(10);
    for (int k = 0; k < mixture.ncomps; ++k) {
        for (double T : {150.0, 300.0, 600.0}) {
            for (double rho : {500.0, 3000.0, 9000.0}) {
                const double Tr = std::fmin(T / mixture.Tc[k], 2.0);
                // For Vc = 9.92e-5, a density of 9000 gives about 1.12 and is kept, while 3000
                // gives about 3.36 and is cut to 2. This order of fmax and fmin would turn NaN
                // into 0.5, whereas get_f_ij is expected to use the upper bound.
                const double Vr = std::fmin(std::fmax(1.0 / rho / mixture.Vc[k], 0.5), 2.0);
                const double w = mixture.omega[k] - 0.011;
                const double theta = 1 + w * (0.09057 - 0.86276 * std::log(Tr) + (0.31664 - 0.46568 / Tr) * (Vr - 0.5));
                const double phi = 0.288 / mixture.Zc[k] *
                                   (1 + w * (0.3949 * (Vr - 1.02355) - 0.93281 * (Vr - 0.75464) * std::log(Tr)));
                EXPECT_NEAR(mixture.get_f_ij(T, rho, k, k), mixture.Tc[k] / 190.4 * theta, 1e-14);
                EXPECT_NEAR(mixture.get_h_ij(k, k, T, rho), mixture.Vc[k] / 9.92e-5 * phi, 1e-14);
            }
        }
    }
}

TEST(Scaling, ReducedTemperatureIsBoundedAboveOnly) {
    Conductivity mixture = power_of_two_volume();
    // Reduced volume is 4096 / 3000, about 1.37, which lies inside its bounds, so only the
    // temperature limit is exercised.
    const double rho = 3000.0;
    EXPECT_EQ(mixture.get_f_ij(3.0 * 400.0, rho, k0, k0), mixture.get_f_ij(2.0 * 400.0, rho, k0, k0));
    EXPECT_EQ(mixture.get_h_ij(0, 0, 3.0 * 400.0, rho), mixture.get_h_ij(0, 0, 2.0 * 400.0, rho));
    // The cap has to apply before the logarithm is taken, or an infinite temperature would not
    // give a finite ratio.
    EXPECT_EQ(mixture.get_f_ij(std::numeric_limits<double>::infinity(), rho, k0, k0),
              mixture.get_f_ij(800.0, rho, k0, k0));
    // No lower bound: 0.3 Tc is not raised to 0.5 Tc.
    EXPECT_NE(mixture.get_f_ij(0.3 * 400.0, rho, k0, k0), mixture.get_f_ij(0.5 * 400.0, rho, k0, k0));
    EXPECT_NE(mixture.get_h_ij(0, 0, 0.3 * 400.0, rho), mixture.get_h_ij(0, 0, 0.5 * 400.0, rho));
}

TEST(Scaling, ReducedVolumeIsBoundedToHalfAndTwo) {
    Conductivity mixture = power_of_two_volume();
    const double T = 350.0;
    auto f = [&](double rho) { return mixture.get_f_ij(T, rho, k0, k0); };
    auto h = [&](double rho) { return mixture.get_h_ij(0, 0, T, rho); };
    // The equality checks below need these densities to land exactly on the bounds, so the test
    // stops here if they do not.
    ASSERT_EQ((1.0 / rho_for_reduced_volume(0.5)) / (1.0 / 4096.0), 0.5);
    ASSERT_EQ((1.0 / rho_for_reduced_volume(2.0)) / (1.0 / 4096.0), 2.0);

    EXPECT_EQ(f(rho_for_reduced_volume(0.4)), f(rho_for_reduced_volume(0.5)));
    EXPECT_EQ(h(rho_for_reduced_volume(0.4)), h(rho_for_reduced_volume(0.5)));
    EXPECT_NE(f(rho_for_reduced_volume(0.6)), f(rho_for_reduced_volume(0.5)));
    // These reach the upper bound from a finite 5, from division by zero, and from a huge but
    // finite volume.
    for (double rho : {rho_for_reduced_volume(5.0), 0.0, 1e-300}) {
        EXPECT_EQ(f(rho), f(rho_for_reduced_volume(2.0)));
        EXPECT_EQ(h(rho), h(rho_for_reduced_volume(2.0)));
    }
    // A value just under 2 must still matter, which shows the cap does not start early.
    EXPECT_NE(h(rho_for_reduced_volume(1.99)), h(rho_for_reduced_volume(2.0)));
    // A NaN volume takes the upper bounds.
    EXPECT_EQ(f(std::nan("")), f(0.0));
}

TEST(Scaling, PairRatiosAreSymmetricAndCombinePureValues) {
    Conductivity mixture = natural_gas(20);
    for (double T : {120.0, 300.0, 900.0}) {
        for (double rho : {0.0, 40.0, 8000.0}) {
            for (int i = 0; i < 20; ++i) {
                for (int j = 0; j < 20; ++j) {
                    const double f_ij = mixture.get_f_ij(T, rho, i, j);
                    const double h_ij = mixture.get_h_ij(i, j, T, rho);
                    // Swapping the indices must give bit-identical results, not merely close ones.
                    ASSERT_EQ(f_ij, mixture.get_f_ij(T, rho, j, i));
                    ASSERT_EQ(h_ij, mixture.get_h_ij(j, i, T, rho));
                    const double f_ii = mixture.get_f_ij(T, rho, i, i), f_jj = mixture.get_f_ij(T, rho, j, j);
                    const double h_ii = mixture.get_h_ij(i, i, T, rho), h_jj = mixture.get_h_ij(j, j, T, rho);
                    EXPECT_NEAR(f_ij, std::sqrt(f_ii * f_jj), 1e-15 * f_ij);
                    // The cube of the mean cube root: pure values 1 and 8 give (1 + 2)^3 / 8 =
                    // 3.375.
                    EXPECT_NEAR(h_ij, std::pow(std::cbrt(h_ii) + std::cbrt(h_jj), 3) / 8, 1e-14 * h_ij);
                }
            }
        }
    }
}

TEST(Scaling, MixtureTemperatureRatio) {
    Conductivity one = natural_gas(1);
    // With one component the fraction must cancel, even when it is not 1.
    for (double x0 : {1.0, 0.3, 25.0}) {
        EXPECT_NEAR(one.get_f_x(300.0, 100.0, {x0}), one.get_f_ij(300.0, 100.0, k0, k0), 1e-15);
    }
    Conductivity five = natural_gas(5);
    std::vector<double> x = natural_gas_fractions(5), doubled;
    for (double value : x) doubled.push_back(2.0 * value);
    // Only the proportions of the fractions count, so they need not sum to 1.
    EXPECT_NEAR(five.get_f_x(300.0, 5000.0, x), five.get_f_x(300.0, 5000.0, doubled), 1e-15);
    // All-zero fractions leave nothing to normalise by, and the expected result is NaN rather than
    // a number.
    EXPECT_TRUE(std::isnan(five.get_f_x(300.0, 5000.0, {0.0, 0.0, 0.0, 0.0, 0.0})));
}
