// The density solver's squares and cubes against libm's pow, which Python's x ** 2.0 and
// x ** 3.0 call: the same bits everywhere, including where the exact power lies near a midpoint
// between two doubles (there pow may round away from the nearest, and the shortcut must not be
// taken), at powers of two, at the ends of the range and where pow overflows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "python_math.h"

namespace {

using kernels::MathError;
using kernels::MathFault;

// pow through a volatile exponent, as python_pow takes it.
double libm_pow(double x, double y) {
    volatile double exponent = y;
    return std::pow(x, exponent);
}

bool same_bits(double a, double b) {
    std::uint64_t bits_a, bits_b;
    std::memcpy(&bits_a, &a, sizeof a);
    std::memcpy(&bits_b, &b, sizeof b);
    return bits_a == bits_b;
}

}  // namespace

TEST(PythonPowers, RandomSquaresAndCubesAreLibmPowsBits) {
    // Over 12 decades either side of 1 and both signs; about one power in a thousand is one pow
    // rounds away from x * x or from the nearest cube, so these cover a few thousand of them.
    std::mt19937_64 generator(20270103);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-40, 40);
    long pow_rounds_away = 0;
    for (long k = 0; k < 4'000'000; ++k) {
        const double x = (k % 2 ? -1.0 : 1.0) * std::ldexp(mantissa(generator), exponent(generator));
        const double square = kernels::python_square(x), cube = kernels::python_cube(x);
        ASSERT_TRUE(same_bits(square, libm_pow(x, 2.0))) << std::hexfloat << x;
        ASSERT_TRUE(same_bits(cube, libm_pow(x, 3.0))) << std::hexfloat << x;
        pow_rounds_away += (square != x * x) + (cube != x * x * x);
    }
    EXPECT_GT(pow_rounds_away, 1000);  // the shortcut's fallback was exercised
}

TEST(PythonPowers, EdgesOfTheRange) {
    const double smallest = std::numeric_limits<double>::denorm_min();
    for (double x : {0.0, -0.0, 1.0, -1.0, 2.0, 0.5, 3.0, 1.0 + 0x1p-52, 1.0 - 0x1p-53, 0x1p-300, 0x1p-460, 0x1p-520,
                     0x1.fffffffffffffp+332, 0x1p+340, 0x1.8p+333, smallest, 1e-200, 1e100, 1.0 / 3.0,
                     std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        for (double signed_x : {x, -x}) {
            const double square = kernels::python_square(signed_x);
            EXPECT_TRUE(same_bits(square, libm_pow(signed_x, 2.0)) || (std::isnan(square) && std::isnan(signed_x)))
                << std::hexfloat << signed_x;
            const double cube = kernels::python_cube(signed_x);
            EXPECT_TRUE(same_bits(cube, libm_pow(signed_x, 3.0)) || (std::isnan(cube) && std::isnan(signed_x)))
                << std::hexfloat << signed_x;
        }
    }
}

TEST(PythonPowers, OverflowRaisesAsPythonsPowerDoes) {
    struct Case {
        double (*power)(double);
        const char* name;
        double x;
    };
    const Case cases[] = {{kernels::python_square, "squared", 1e155}, {kernels::python_square, "squared", -1e155},
                          {kernels::python_square, "squared", 1e200}, {kernels::python_cube, "cubed", 1e103},
                          {kernels::python_cube, "cubed", -1e103},    {kernels::python_cube, "cubed", 1e120}};
    for (const Case& case_ : cases) {
        try {
            case_.power(case_.x);
            ADD_FAILURE() << case_.x << " " << case_.name << " did not raise";
        } catch (const MathError& error) {
            EXPECT_EQ(error.fault, MathFault::power_range);
        }
    }
}
