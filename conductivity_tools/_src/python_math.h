// Python's float arithmetic where it differs from plain C++: `x ** y`, math.sqrt, math.log and
// math.exp call libm and raise where the result is out of range or undefined, and a division by
// zero raises. The density solver runs these so that it gives the bits of its Python
// transcription and fails where that one fails, with a code Python turns into the same error.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace kernels {

// The Python exception a step of the solver would have raised.
enum class MathFault {
    none = 0,
    domain = 1,         // ValueError("math domain error"): log of x <= 0, sqrt of x < 0
    power_range = 2,    // OverflowError((34, 'Numerical result out of range')): x ** y past the largest float
    exp_range = 3,      // OverflowError("math range error"): math.exp past the largest float
    zero_division = 4,  // ZeroDivisionError("float division by zero")
};

struct MathError {
    MathFault fault;
};

// x ** y of two floats, by libm's pow at run time: the exponent is read through a volatile so
// that the compiler cannot fold pow(x, 2.0) into x * x (a different rounding for some x).
inline double python_pow(double x, double y) {
    volatile double exponent = y;
    const double result = std::pow(x, exponent);
    if (std::isinf(result) && std::isfinite(x) && std::isfinite(y)) throw MathError{MathFault::power_range};
    return result;
}

// x ** 2.0 and x ** 3.0 as python_pow gives them, libm's pow called only where its rounding is
// in doubt. x * x is the square rounded once, and fma gives that rounding's error exactly; the
// cube is (x * x) * x with both products' errors carried, so the cube's nearest double and its
// distance from the exact cube are known to about 2^-100 of it. glibc's pow is within 0.52 ulp
// of the exact power, so it returns the nearest double wherever the exact power lies more than
// 0.02 ulp from a midpoint between two doubles (over 2 * 10^8 random powers, none of pow's
// roundings away from the nearest lay beyond 0.009 ulp of one); the nearest double is taken
// where the exact power lies beyond power_margin of a midpoint, pow everywhere else: nearer,
// at a power of two (where the spacing of doubles changes), and outside 2^-900..2^1000.
constexpr double power_margin = 1.0 / 32.0;  // ulp: beyond the 0.02 of pow's bound, pow called for 1 power in 16

namespace detail {

// The nearest double r to an exact power r + residual, if pow certainly gives it (above).
inline bool nearest_is_pow(double r, double residual) {
    const double magnitude = std::fabs(r);
    if (!(magnitude >= 0x1p-900 && magnitude <= 0x1p1000)) return false;  // NaN too
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    if ((bits & 0x000fffffffffffffull) == 0) return false;  // a power of two
    bits &= 0x7ff0000000000000ull;
    double leading;  // the value of r's leading bit
    std::memcpy(&leading, &bits, sizeof leading);
    const double ulp = leading * 0x1p-52;
    return std::fabs(residual) < (0.5 - power_margin) * ulp;
}

}  // namespace detail

inline double python_square(double x) {
    const double square = x * x;
    if (detail::nearest_is_pow(square, std::fma(x, x, -square))) return square;
    return python_pow(x, 2.0);
}

inline double python_cube(double x) {
    const double square = x * x;
    const double square_error = std::fma(x, x, -square);  // x^2 = square + square_error
    const double product = square * x;
    const double tail = std::fma(square, x, -product) + square_error * x;  // x^3 = product + tail
    const double cube = product + tail;
    if (detail::nearest_is_pow(cube, tail - (cube - product))) return cube;
    return python_pow(x, 3.0);
}

inline double python_sqrt(double x) {
    if (x < 0.0) throw MathError{MathFault::domain};
    return std::sqrt(x);
}

inline double python_log(double x) {
    if (x <= 0.0) throw MathError{MathFault::domain};
    return std::log(x);
}

inline double python_exp(double x) {
    const double result = std::exp(x);
    if (std::isinf(result) && std::isfinite(x)) throw MathError{MathFault::exp_range};
    return result;
}

inline double python_divide(double numerator, double denominator) {
    if (denominator == 0.0) throw MathError{MathFault::zero_division};
    return numerator / denominator;
}

// Python's max(a, b) and min(a, b) of floats: the first unless the second is strictly greater
// (smaller), so a NaN second never wins and a NaN first always stays.
inline double python_max(double first, double second) { return second > first ? second : first; }
inline double python_min(double first, double second) { return second < first ? second : first; }

}  // namespace kernels
