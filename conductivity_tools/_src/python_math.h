// Python's float arithmetic where it differs from plain C++: `x ** y`, math.sqrt, math.log and
// math.exp call libm and raise where the result is out of range or undefined, and a division by
// zero raises. The density solver runs these so that it gives the bits of its Python
// transcription and fails where that one fails, with a code Python turns into the same error.
#pragma once

#include <cmath>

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
