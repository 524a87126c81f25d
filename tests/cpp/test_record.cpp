/*
 * Pins what the Conductivity object stores and which inputs it refuses. The first tests cover
 * construction: derived Pc, zeroed heat capacities, and lists longer or shorter than Tc, whose
 * length sets ncomps. The later ones cover the setters and the exception type, and in places the
 * exact message, of calls given bad arguments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "Conductivity.h"
#include "constants.h"
#include "mixtures.h"

using conductivity_model::constants::R;

// Exact equality fixes the grouping ((Tc R) Zc) / Vc, since another order may round differently in
// the last bit. Here it gives about 4.6e6 Pa.
TEST(Record, CriticalPressureIsDerivedOnceInTheStatedOrder) {
    Conductivity methane({190.4}, {9.92e-5}, {0.288}, {0.011}, {0.01604}, {111.6});
    ASSERT_EQ(methane.Pc.size(), 1u);
    EXPECT_EQ(methane.Pc[0], ((190.4 * R) * 0.288) / 9.92e-5);
    EXPECT_EQ(methane.ncomps, 1);
    EXPECT_EQ(methane.Cv, std::vector<double>{0.0});
    EXPECT_EQ(methane.dCvdT, std::vector<double>{0.0});
}

// Vc and Zc may hold more entries than ncomps, so loops over components must stop at ncomps and
// not at the size of a list.
TEST(Record, LongerConstantListsAreKeptWhole) {
    Conductivity mixture({190.4, 300.0}, {1e-4, 2e-4, 3e-4}, {0.28, 0.27, 0.26}, {0.0, 0.1}, {0.016, 0.03},
                         {110.0, 180.0});
    EXPECT_EQ(mixture.ncomps, 2);
    EXPECT_EQ(mixture.Pc.size(), 2u);
    EXPECT_EQ(mixture.Vc.size(), 3u);
    EXPECT_EQ(mixture.Zc.size(), 3u);
}

TEST(Record, EmptyMixture) {
    Conductivity empty({}, {}, {}, {}, {}, {});
    EXPECT_EQ(empty.ncomps, 0);
    EXPECT_TRUE(empty.Pc.empty() && empty.Cv.empty() && empty.dCvdT.empty());
    empty.set_Cv({1.0, 2.0});
    EXPECT_TRUE(empty.Cv.empty());
    // Zero fractions match zero components, so the length check passes; both sums stay 0.0 and
    // their quotient is NaN.
    EXPECT_TRUE(std::isnan(empty.get_f_x(300.0, 100.0, {})));
}

TEST(Record, SettersTakeTheFirstNcompsValuesAndRefuseShortLists) {
    Conductivity mixture = natural_gas(2);
    mixture.set_Cv({1.0, 2.0, 3.0});
    EXPECT_EQ(mixture.Cv, (std::vector<double>{1.0, 2.0}));
    EXPECT_THROW(mixture.set_Cv({9.0}), std::invalid_argument);
    // A refused list must leave the earlier values untouched, so the length is checked before
    // anything is stored.
    EXPECT_EQ(mixture.Cv, (std::vector<double>{1.0, 2.0}));
    EXPECT_THROW(mixture.set_dCvdT({}), std::invalid_argument);
    EXPECT_EQ(mixture.dCvdT, (std::vector<double>{0.0, 0.0}));
}

TEST(Record, ConstructorRefusesListsShorterThanTc) {
    try {
        Conductivity({1.0, 2.0}, {1.0, 2.0}, {1.0, 2.0}, {1.0, 2.0}, {1.0}, {1.0, 2.0});
        FAIL() << "short M accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()), "M holds 1 value, but Tc holds 2 (one per component).");
    }
}

TEST(Record, DkdTThrowsLogicErrorForEveryInput) {
    Conductivity mixture = natural_gas(2);
    for (int key : {1, 2, 0, -7}) {
        try {
            mixture.dkdT(300.0, 1.0, {}, key);
            // invalid_argument derives from logic_error, so its handler has to come first; in the
            // other order the base handler would take both.
            FAIL() << "dkdT returned";
        } catch (const std::invalid_argument&) {
            FAIL() << "dkdT threw a subclass of logic_error";
        } catch (const std::logic_error& error) {
            EXPECT_EQ(std::string(error.what()), "Not implemented properly! Math needs debugging.");
        }
    }
}

TEST(Record, PhaseKeyIsCheckedFirstThenTheFractions) {
    Conductivity mixture = natural_gas(3);
    EXPECT_THROW(mixture.conductivity(300.0, 1.0, {}, 3), std::invalid_argument);
    try {
        mixture.conductivity(300.0, 1.0, {0.5, 0.5}, 2);
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()), "x holds 2 mole fractions, but the mixture has 3 components.");
    }
}

// With two components the valid indices are 0 and 1, so 2 is the first one past the end. A
// fraction list of the wrong length is a different error, invalid_argument.
TEST(Record, MemberOperationsRefuseIndicesOutsideTheMixture) {
    Conductivity mixture = natural_gas(2);
    const double T = 300.0, rho = 100.0;
    const int inside = 1, outside = 2, negative = -1;
    EXPECT_THROW(mixture.get_f_ij(T, rho, inside, outside), std::out_of_range);
    EXPECT_THROW(mixture.get_h_ij(negative, inside, T, rho), std::out_of_range);
    EXPECT_THROW(mixture.get_lambda_int(T, rho, outside, outside), std::out_of_range);
    EXPECT_THROW(mixture.get_lambda_dilute(T, rho, outside), std::out_of_range);
    EXPECT_THROW(mixture.get_f_x(T, rho, {1.0}), std::invalid_argument);
}
