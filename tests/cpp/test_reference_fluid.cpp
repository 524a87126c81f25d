#include <gtest/gtest.h>

#include <cmath>

#include "reference_fluid.h"

using conductivity_model::delta_lambda_ref;
using conductivity_model::eta0_ref;
using conductivity_model::lambda1_ref;
using conductivity_model::lambda_ref;

TEST(ReferenceFluid, DiluteViscosityOfMethaneMatchesMeasurements) {
    // Viscosity of methane near 1 bar (handbook tables): about 10.2 uPa s at 273.15 K,
    // 11.1 uPa s at 300 K and 14.1 uPa s at 400 K; the correlation is held to 3 %.
    EXPECT_NEAR(eta0_ref(273.15), 10.2e-6, 0.03 * 10.2e-6);
    EXPECT_NEAR(eta0_ref(300.0), 11.1e-6, 0.03 * 11.1e-6);
    EXPECT_NEAR(eta0_ref(400.0), 14.1e-6, 0.03 * 14.1e-6);
}

TEST(ReferenceFluid, FirstDensityCoefficientHasItsMinimumWhereItsFormSays) {
    const double T_min = 116.8 * std::exp(1.12);
    EXPECT_NEAR(lambda1_ref(T_min), -0.00025276, 1e-18);
    for (double factor : {0.5, 0.9, 0.999, 1.001, 1.1, 3.0}) {
        EXPECT_GT(lambda1_ref(T_min * factor), lambda1_ref(T_min)) << factor;
    }
    EXPECT_GT(lambda1_ref(T_min * 0.5), lambda1_ref(T_min * 0.9));
    EXPECT_GT(lambda1_ref(T_min * 3.0), lambda1_ref(T_min * 1.1));
}

TEST(ReferenceFluid, ExcessTermAtZeroAndAtTheCriticalDensity) {
    for (double T0 : {50.0, 190.4, 300.0, 1000.0}) {
        EXPECT_EQ(delta_lambda_ref(T0, 0.0), (std::exp(85.67822 / T0 - 7.19771) - 1.0) * 0.001) << T0;
        EXPECT_LT(delta_lambda_ref(T0, 0.0), 0.0);
        const double a = 85.67822 / T0 - 7.19771;
        const double c1 = 12.47183 - 984.6252 / std::pow(T0, 1.5);
        EXPECT_EQ(delta_lambda_ref(T0, 0.1617), (std::exp(a + std::pow(0.1617, 0.1) * c1) - 1.0) * 0.001) << T0;
    }
    // At ordinary temperatures the zero-density excess is about -1 mW/(m K).
    EXPECT_NEAR(delta_lambda_ref(300.0, 0.0), -0.00099, 0.00002);
}

TEST(ReferenceFluid, ConductivityIsTheSumOfItsThreeTerms) {
    for (double T0 : {150.0, 300.0, 600.0}) {
        for (double rho0 : {0.0, 0.01, 0.1617, 0.3}) {
            EXPECT_EQ(lambda_ref(T0, rho0),
                      ((eta0_ref(T0) * 1944.0) + rho0 * lambda1_ref(T0)) + delta_lambda_ref(T0, rho0));
        }
    }
    // Methane at 300 K and 1 bar (0.000643 g/cm3): measured 0.0341 W/(m K); the reference
    // fluid alone, without its internal part, lies well below.
    EXPECT_GT(lambda_ref(300.0, 0.000643), 0.018);
    EXPECT_LT(lambda_ref(300.0, 0.000643), 0.0341);
}
