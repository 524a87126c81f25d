/*
 * Checks the internal and dilute conductivity terms through the member calls, against closed forms
 * or bounds. Three tests set Cv by hand, so that the internal part is exactly zero or negative.
 * The fourth sweeps all ordered pairs of the 20 natural-gas components.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Conductivity.h"
#include "constants.h"
#include "mixtures.h"
#include "reference_fluid.h"

using conductivity_model::eta0_ref;

namespace {
const int k0 = 0;
}

// With f = h = 1 the dilute term depends on T alone, so the density sweep must not move it. At rho
// = 0 component_scaling caps the infinite reduced volume at 2.
TEST(ComponentTerms, ReferenceFluidComponent) {
    Component methane = reference_methane();
    methane.Cv = conductivity_model::constants::Cv_translational;
    Conductivity monatomic_like = make_mixture({methane});
    for (double T : {100.0, 300.0, 700.0}) {
        for (double rho : {0.0, 50.0, 9000.0}) {
            EXPECT_EQ(monatomic_like.get_lambda_int(T, rho, k0, k0), 0.0);
            EXPECT_NEAR(monatomic_like.get_lambda_dilute(T, rho, k0), 1994.0 * eta0_ref(T), 1e-17);
        }
    }
}

TEST(ComponentTerms, ZeroHeatCapacityGivesANegativeInternalPart) {
    Component methane = reference_methane();
    methane.Cv = 0.0;
    Conductivity mixture = make_mixture({methane});
    const double T = 300.0, rho = 40.0;
    const double eta = eta0_ref(T);  // f = h = 1
    EXPECT_NEAR(mixture.get_lambda_int(T, rho, k0, k0), -1.32 * eta * 1.5 * conductivity_model::constants::R / 0.01604,
                1e-17);
    EXPECT_NEAR(mixture.get_lambda_dilute(T, rho, k0), 1994.0 * eta + mixture.get_lambda_int(T, rho, k0, k0), 1e-17);
}

TEST(ComponentTerms, PairInternalPartIsASymmetricHarmonicMean) {
    Conductivity mixture = natural_gas(20);
    for (double T : {200.0, 400.0}) {
        for (int i = 0; i < 20; ++i) {
            for (int j = 0; j < 20; ++j) {
                const double pair = mixture.get_lambda_int(T, 100.0, i, j);
                ASSERT_EQ(pair, mixture.get_lambda_int(T, 100.0, j, i));
                const double a = mixture.get_lambda_int(T, 100.0, i, i), b = mixture.get_lambda_int(T, 100.0, j, j);
                // The mean lies between a and b only when both are positive: a = 2, b = -1 gives
                // 2ab / (a + b) = -4, outside both.
                if (a > 0.0 && b > 0.0) {
                    EXPECT_GE(pair, std::fmin(a, b) * (1 - 1e-15));
                    EXPECT_LE(pair, std::fmax(a, b) * (1 + 1e-15));
                }
            }
        }
    }
}

TEST(ComponentTerms, TwoMonatomicGasesHaveNoInternalPartTogether) {
    Component helium = component_named("helium"), argon = component_named("argon");
    helium.Cv = argon.Cv = conductivity_model::constants::Cv_translational;
    Conductivity mixture = make_mixture({helium, argon});
    const int he = 0, ar = 1;
    EXPECT_EQ(mixture.get_lambda_int(300.0, 40.0, he, he), 0.0);
    EXPECT_EQ(mixture.get_lambda_int(300.0, 40.0, he, ar), 0.0);
    // A 0/0 in any pair would turn the whole mixture sum into NaN, which this line would catch.
    EXPECT_TRUE(std::isfinite(mixture.conductivity(300.0, 40.0, {0.4, 0.6}, 2)));
}
