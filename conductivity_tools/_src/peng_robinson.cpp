// The Peng-Robinson density and its checks (see peng_robinson.h). Cubic in Z = p V / (R T),
// A = a p / (R T)^2, B = b p / (R T):  Z^3 - (1 - B) Z^2 + (A - 3 B^2 - 2 B) Z - (A B - B^2 - B^3) = 0.
#include "peng_robinson.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "poling_cp.h"
#include "python_math.h"

namespace kernels {
namespace {

constexpr double R = gas_constant;  // J/(mol K)
constexpr double omega_a = 0.45724;  // a_c = omega_a (R Tc)^2 / pc, the rounded constants of the 1976 paper
constexpr double omega_b = 0.07780;  // b = omega_b R Tc / pc
constexpr int newton_steps = 100;
constexpr double newton_tolerance = 1e-14;  // on the step in Z
constexpr double root_tolerance = 1e-9;     // relative: two roots closer than this are one
constexpr double wilson_slope = 5.373;      // ln K_i = ln(pc_i / p) + 5.373 (1 + omega_i) (1 - Tc_i / T), Wilson (1968)
constexpr double wilson_screen = 0.5;       // below this Wilson sum the tangent-plane test is not run
constexpr int stability_steps = 200;
constexpr double stability_tolerance = 1e-10;    // on ln W
constexpr double tangent_plane_tolerance = 1e-8;  // tm below minus this: the phase splits
// Every this many steps of successive substitution, the last one extrapolated along the dominant
// eigenvalue of the iteration (Crowe and Nishio, AIChE J. 21 (1975) 528; Michelsen 1982).
constexpr int acceleration_period = 2;  // one plain step, then one extrapolated
constexpr double acceleration_reach = 0.5;  // largest extrapolated move in any ln W_i
// A trial within this of the feed in every ln w_i, its last step shorter than this in every
// ln W_i, or its extrapolation (the limit the dominant eigenvalue predicts) within this of the feed,
// is on its way back to the feed (the trivial solution) and ends there; at the benchmark's gases
// the iteration closes on the feed by about a factor of ten a step there. (The plain test of
// validation/peng_robinson.py keeps 1e-6, on the substituted trial alone.) Over the states of
// validation/stability_grid.py no verdict moves from 1e-6 up to this; at 1e-1 some twenty do.
constexpr double trivial_nearness = 1e-2;
const double sqrt2 = std::sqrt(2.0);
constexpr double pi = 3.141592653589793;  // math.pi

// (Z_c, A / B, B) at the triple root of the cubic, B by bisection of
// A B - B^2 - B^3 = Z_c^3 with Z_c = (1 - B) / 3 and A = 3 Z_c^2 + 3 B^2 + 2 B.
struct CubicCriticalPoint {
    double Z, ratio, B;
};

double critical_mismatch(double B) {
    const double Z_c = (1.0 - B) / 3.0;
    return (3.0 * Z_c * Z_c + 3.0 * B * B + 2.0 * B) * B - B * B - python_cube(B) - python_cube(Z_c);
}

CubicCriticalPoint cubic_critical_point() {
    double low = 0.01, high = 0.2;
    for (int step = 0; step < 200; ++step) {
        const double middle = 0.5 * (low + high);
        if ((critical_mismatch(middle) > 0.0) == (critical_mismatch(high) > 0.0)) {
            high = middle;
        } else {
            low = middle;
        }
    }
    const double B = 0.5 * (low + high);
    const double Z_c = (1.0 - B) / 3.0;
    return {Z_c, (3.0 * Z_c * Z_c + 3.0 * B * B + 2.0 * B) / B, B};
}

const CubicCriticalPoint critical = cubic_critical_point();
const double critical_volume_over_b = critical.Z / critical.B;  // V_c / b of the cubic, about 3.95

using Parameters = PengRobinsonParameters;
using Constants = PengRobinsonConstants;

double critical_pressure(double Tc, double Vc, double Zc) { return python_divide(Zc * R * Tc, Vc); }

// The parameters' parts that do not depend on T, each by the expression `parameters` takes it
// by; not held where one of them raises.
Constants constants_of(const std::vector<double>& Tc, const std::vector<double>& Vc, const std::vector<double>& Zc,
                       const std::vector<double>& omega, const std::vector<double>& kij) {
    const std::size_t n = Tc.size();
    Constants constants;
    try {
        for (std::size_t i = 0; i < n; ++i) {
            const double pc = critical_pressure(Tc[i], Vc[i], Zc[i]);
            constants.pc.push_back(pc);
            constants.kappa.push_back(0.37464 + 1.54226 * omega[i] - 0.26992 * python_square(omega[i]));
            constants.a_c.push_back(python_divide(omega_a * python_square(R * Tc[i]), pc));
            constants.b.push_back(python_divide(omega_b * R * Tc[i], pc));
            constants.wilson_slope.push_back(wilson_slope * (1.0 + omega[i]));
        }
    } catch (const MathError&) {
        return Constants{};
    }
    for (const double k : kij) constants.one_minus_kij.push_back(1.0 - k);
    constants.held = true;
    return constants;
}

Parameters parameters(double T, const std::vector<double>& Tc, const std::vector<double>& Vc,
                      const std::vector<double>& Zc, const std::vector<double>& omega, const std::vector<double>& kij) {
    const std::size_t n = Tc.size();
    Parameters params;
    params.T = T;
    params.held = true;
    params.a.resize(n);
    params.b.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double pc = critical_pressure(Tc[i], Vc[i], Zc[i]);
        const double kappa = 0.37464 + 1.54226 * omega[i] - 0.26992 * python_square(omega[i]);
        const double alpha = python_square(1.0 + kappa * (1.0 - python_sqrt(python_divide(T, Tc[i]))));
        params.a[i] = python_divide(omega_a * python_square(R * Tc[i]), pc) * alpha;
        params.b[i] = python_divide(omega_b * R * Tc[i], pc);
    }
    params.a_ij.resize(n * n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            double cross = python_sqrt(params.a[i] * params.a[j]);
            if (!kij.empty()) cross *= 1.0 - kij[i * n + j];
            params.a_ij[i * n + j] = cross;
        }
    }
    params.RT_squared = python_square(R * T);  // after every step above, as the density took it
    return params;
}

// The parameters at T into `params`, its storage reused: the steps of `parameters` that depend on
// T, in its order, with the rest taken from `constants` (the same bits).
void parameters_at(double T, const std::vector<double>& Tc, const Constants& constants, Parameters& params) {
    const std::size_t n = Tc.size();
    params.held = false;
    params.T = T;
    params.a.resize(n);
    params.b = constants.b;
    for (std::size_t i = 0; i < n; ++i) {
        const double alpha = python_square(1.0 + constants.kappa[i] * (1.0 - python_sqrt(python_divide(T, Tc[i]))));
        params.a[i] = constants.a_c[i] * alpha;
    }
    // (a_i a_j)^(1/2) once per unordered pair: a_j a_i is a_i a_j to the bit (a product of two
    // floats does not depend on their order), so (i, j) and (j, i) take the same root.
    params.a_ij.resize(n * n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i; j < n; ++j) {
            const double root = python_sqrt(params.a[i] * params.a[j]);
            params.a_ij[i * n + j] = root;
            params.a_ij[j * n + i] = root;
        }
    }
    if (!constants.one_minus_kij.empty()) {
        for (std::size_t k = 0; k < n * n; ++k) params.a_ij[k] *= constants.one_minus_kij[k];
    }
    params.RT_squared = python_square(R * T);
    params.wilson_factor.clear();  // of the last T: computed again at first use
    params.held = true;
}

// The parameters of the components `present`, in their order, into `sub` (its storage reused).
void subset(const Parameters& params, const std::vector<std::size_t>& present, Parameters& sub) {
    sub.a.clear();
    sub.b.clear();
    sub.a_ij.clear();
    for (const std::size_t i : present) {
        sub.a.push_back(params.a[i]);
        sub.b.push_back(params.b[i]);
    }
    for (const std::size_t i : present) {
        for (const std::size_t j : present) sub.a_ij.push_back(params.cross(i, j));
    }
}

// (a_mix, b_mix) by van der Waals one-fluid mixing, in plain loops.
std::pair<double, double> mixed(const Parameters& params, const double* x) {
    const std::size_t n = params.n();
    double a_mix = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) a_mix += x[i] * x[j] * params.cross(i, j);
    }
    double b_mix = 0.0;
    for (std::size_t i = 0; i < n; ++i) b_mix += x[i] * params.b[i];
    return {a_mix, b_mix};
}

struct Cubic {
    double c1, c2, c3;  // Z^3 + c1 Z^2 + c2 Z + c3 (monic)
};

// How a cubic's integer powers and cube roots are taken: as Python takes them (x ** 3 and
// x ** (1/3) by libm's pow), or quickly (products, and Cardano's guess from one cube root by
// cbrt: the last bits of the roots apart),
// which the tangent-plane test uses (the feed's ln phi and the trial phases'): only its verdict
// counts there.
enum class Powers { as_python, quick };

// x ** 2 and x ** 3, OverflowError past the largest float as x ** y raises it.
double power(double x, int exponent, Powers powers) {
    if (powers == Powers::as_python) return exponent == 2 ? python_square(x) : python_cube(x);
    const double result = exponent == 2 ? x * x : x * x * x;
    if (std::isinf(result) && std::isfinite(x)) throw MathError{MathFault::power_range};
    return result;
}

// The cube root of `magnitude` >= 0 to about 1e-14, a start for Newton's method on the cubic
// (about a third of the time of libm's cbrt): 2^(e/3) from the float's bits to within a few per
// cent, then two steps of Halley's method, t <- t (t^3 + 2 m) / (2 t^3 + m), each cubing the error.
double rough_cube_root(double magnitude) {
    if (!(magnitude > 0.0 && magnitude < 0x1p1000 && magnitude > 0x1p-1000)) return std::cbrt(magnitude);
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    bits = bits / 3 + 0x2a9f7893782da1ceull;  // the exponent over three, and the mantissa's first-order share
    double t;
    std::memcpy(&t, &bits, sizeof t);
    for (int step = 0; step < 2; ++step) {
        const double cube = t * t * t;
        t *= (cube + 2.0 * magnitude) / (2.0 * cube + magnitude);
    }
    return t;
}

double cube_root(double magnitude, Powers powers) {
    return powers == Powers::as_python ? python_pow(magnitude, 1.0 / 3.0) : rough_cube_root(magnitude);
}

Cubic coefficients(double A, double B, Powers powers = Powers::as_python) {
    const double c1 = -(1.0 - B);
    const double c2 = A - 3.0 * B * B - 2.0 * B;
    return {c1, c2, -(A * B - B * B - power(B, 3, powers))};
}

struct NewtonRoot {
    double Z;
    bool converged;
};

// Newton's method on the cubic from Z. The leading coefficient is 1, so its products are left
// out: 3 * 1 * Z is 3 Z and 1 * Z is Z to the bit.
NewtonRoot newton(const Cubic& c, double Z) {
    for (int step = 0; step < newton_steps; ++step) {
        const double slope = (3.0 * Z + 2.0 * c.c1) * Z + c.c2;
        if (slope == 0.0 || !std::isfinite(slope)) return {Z, false};
        const double change = (((Z + c.c1) * Z + c.c2) * Z + c.c3) / slope;
        Z -= change;
        if (std::fabs(change) < newton_tolerance) return {Z, std::isfinite(Z)};
    }
    return {Z, false};
}

// Ascending order, stable, by the comparisons of Python's sort of a short list (binary insertion).
void sort_ascending(double* values, int count) {
    for (int i = 1; i < count; ++i) {
        const double pivot = values[i];
        int low = 0, high = i;
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (pivot < values[middle]) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        for (int k = i; k > low; --k) values[k] = values[k - 1];
        values[low] = pivot;
    }
}

struct RootList {
    double Z[3];
    int count = 0;
    bool from_side = false;  // the one real root taken as Newton's method from a side reached it
};

// Whether Z, where Newton's method on the cubic converged, is plainly its only real root: a
// simple root (away from a multiple one, the cubic's critical point, where Newton's method ends
// anywhere within about the cube root of the rounding of its start, its slope is not small
// beside its terms), and the quadratic left by dividing it out has a complex pair of roots, not
// near a real one. (At a pressure of millipascals the cubic's two small roots are real while
// its rounded discriminant says one root.)
bool plainly_the_one_real_root(const Cubic& c, double Z) {
    constexpr double margin = 1e-3;  // relative, beside the terms
    const double slope = (3.0 * Z + 2.0 * c.c1) * Z + c.c2;
    const double terms = (3.0 * Z + 2.0 * std::fabs(c.c1)) * Z + std::fabs(c.c2);
    if (!(std::fabs(slope) >= margin * terms)) return false;
    // Z^3 + c1 Z^2 + c2 Z + c3 = (Z - root) (Z^2 + linear Z + constant)
    const double linear = c.c1 + Z, constant = c.c2 + Z * linear;
    const double discriminant = linear * linear - 4.0 * constant;
    return discriminant < -margin * (linear * linear + 4.0 * std::fabs(constant));
}

// Every real root of the monic cubic, from the trigonometric or Cardano solution polished by
// Newton's method (but for the quick Cardano solution), ascending; roots closer than
// root_tolerance are one. `side`, when given, is
// Newton's method from a side of the cubic: where the cubic has one real root and `side`
// converged on it plainly, it is that root (within a few ulps of Cardano's, polished), and the
// cube roots are not taken.
RootList real_roots(const Cubic& c, Powers powers, const NewtonRoot* side = nullptr) {
    const double shift = c.c1 / 3.0;  // Z = t - shift: t^3 + P t + Q = 0
    const double P = c.c2 - c.c1 * c.c1 / 3.0;
    const double Q = 2.0 * power(c.c1, 3, powers) / 27.0 - c.c1 * c.c2 / 3.0 + c.c3;
    const double discriminant = power(Q / 2.0, 2, powers) + power(P / 3.0, 3, powers);
    double guesses[3];
    int count = 0;
    if (discriminant > 0.0 && side != nullptr && side->converged && std::isfinite(side->Z) &&
        plainly_the_one_real_root(c, side->Z)) {
        RootList roots;
        roots.Z[roots.count++] = side->Z;
        roots.from_side = true;
        return roots;
    }
    if (discriminant > 0.0) {
        const double root = python_sqrt(discriminant);
        const double u = -Q / 2.0 + root, v = -Q / 2.0 - root;
        if (powers == Powers::quick) {
            // One cube root, of the larger of u and v: the two cube roots multiply to -P / 3.
            const double larger = Q > 0.0 ? v : u;
            const double s = std::copysign(cube_root(std::fabs(larger), powers), larger);
            guesses[count++] = (s != 0.0 ? s - P / (3.0 * s) : 0.0) - shift;
        } else {
            guesses[count++] = std::copysign(cube_root(std::fabs(u), powers), u) +
                               std::copysign(cube_root(std::fabs(v), powers), v) - shift;
        }
    } else if (P == 0.0) {
        guesses[count++] = -shift;
    } else {
        const double radius = 2.0 * python_sqrt(python_divide(-P, 3.0));
        const double cosine = python_max(-1.0, python_min(1.0, python_divide(3.0 * Q, P * radius)));
        const double angle = std::acos(cosine);
        for (int k = 0; k < 3; ++k) guesses[count++] = radius * std::cos((angle - 2.0 * pi * k) / 3.0) - shift;
    }
    sort_ascending(guesses, count);
    RootList roots;
    // The quick one-root solution is taken as it is, to about 1e-14: only a verdict reads it.
    const bool polish = !(powers == Powers::quick && discriminant > 0.0);
    for (int g = 0; g < count; ++g) {
        const NewtonRoot polished = polish ? newton(c, guesses[g]) : NewtonRoot{guesses[g], true};
        const double Z = polished.converged ? polished.Z : guesses[g];
        if (!std::isfinite(Z)) continue;
        bool known = false;
        for (int k = 0; k < roots.count && !known; ++k) {
            known = std::fabs(Z - roots.Z[k]) <= root_tolerance * python_max(1.0, std::fabs(Z));
        }
        if (!known) roots.Z[roots.count++] = Z;
    }
    sort_ascending(roots.Z, roots.count);
    return roots;
}

// The physical roots (Z > B) of the cubic of (A, B), ascending.
RootList physical_roots(const Cubic& cubic, double B, Powers powers, const NewtonRoot* side = nullptr) {
    const RootList all = real_roots(cubic, powers, side);
    RootList physical;
    physical.from_side = all.from_side;
    for (int k = 0; k < all.count; ++k) {
        if (all.Z[k] > B) physical.Z[physical.count++] = all.Z[k];
    }
    return physical;
}

enum class Kind { two_roots, gas, liquid, supercritical, none };

struct Roots {
    double first = 0.0, last = 0.0;  // the smallest and largest physical root
    Kind kind = Kind::none;
    bool from_side = false;  // the one root as Newton's method from the side reached it
};


// The physical roots of `cubic`, the cubic of (A, B) as Python takes its powers, and what they
// are; `side` as real_roots takes it.
Roots classified_roots(const Cubic& cubic, double B, double a_over_bRT, const NewtonRoot* side = nullptr) {
    const RootList physical = physical_roots(cubic, B, Powers::as_python, side);
    if (physical.count >= 2) return {physical.Z[0], physical.Z[physical.count - 1], Kind::two_roots};
    if (physical.count == 0) return {0.0, 0.0, Kind::none, physical.from_side};
    const double Z = physical.Z[0];
    if (a_over_bRT <= critical.ratio) return {Z, Z, Kind::supercritical, physical.from_side};
    // V / b = Z / B; a root on a subcritical isotherm lies outside the spinodals, which
    // enclose the critical volume.
    return {Z, Z, python_divide(Z, B) < critical_volume_over_b ? Kind::liquid : Kind::gas, physical.from_side};
}

// Whether the roots found with Newton's root from the side standing for Cardano's (above) give
// the density Cardano's gives: the phase asked for is that root, so that its density is Newton's
// root from the side either way, and the steps that read the root's last bits are far from
// their edges (Z > B, and V / b against the critical volume where that names the phase).
bool side_gives_the_density(const Roots& found, Phase phase, double B, double a_over_bRT) {
    constexpr double edge = 1e-6;  // relative: far beyond the few ulps between the two roots
    if (found.kind == Kind::none || found.kind == Kind::two_roots) return false;
    if ((phase == Phase::gas) == (found.kind == Kind::liquid)) return false;  // no such phase: its root is told
    const double Z = found.first;
    if (!(Z - B > edge * B)) return false;
    return a_over_bRT <= critical.ratio || std::fabs(Z / B - critical_volume_over_b) > edge * critical_volume_over_b;
}

// Residual molar Gibbs energy over R T of the one-fluid mixture at root Z.
double residual_gibbs(double Z, double A, double B) {
    return Z - 1.0 - python_log(Z - B) -
           python_divide(A, 2.0 * sqrt2 * B) *
               python_log(python_divide(Z + (1.0 + sqrt2) * B, Z + (1.0 - sqrt2) * B));
}

// ln phi_i of each component at the root of `phase` (the largest for gas, the smallest for
// liquid, the lowest Gibbs energy for stable); NaN everywhere without a physical root. The
// tangent-plane test's: its powers quick, and `root`, when given and positive, the root of a
// nearby composition's cubic (the feed's density, its fractions not summing to 1 by a few ulps),
// from which Newton's method finds the root where the cubic plainly has one real root; the root
// chosen is left there. (From the last step's root, a trial phase's cubic took longer so than
// by Cardano's solution.)
void ln_fugacity_coefficients(const Parameters& params, const double* x, double T, double p, Phase phase,
                              std::vector<double>& result, double* root = nullptr) {
    const std::size_t n = params.n();
    result.resize(n);
    // sum_j x_j a_ij of each component, kept in `result` until its ln phi replaces it; the
    // mixture's a is the sum of x_i times them.
    double a_mix = 0.0, b_mix = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        double attraction = 0.0;
        for (std::size_t j = 0; j < n; ++j) attraction += x[j] * params.cross(i, j);
        result[i] = attraction;
        a_mix += x[i] * attraction;
    }
    for (std::size_t i = 0; i < n; ++i) b_mix += x[i] * params.b[i];
    const double RT = R * T;
    const double A = python_divide(a_mix * p, RT * RT), B = python_divide(b_mix * p, RT);
    const Cubic cubic = coefficients(A, B, Powers::quick);
    NewtonRoot near{0.0, false};
    if (root != nullptr && *root > 0.0) near = newton(cubic, *root);
    const RootList found = physical_roots(cubic, B, Powers::quick, near.converged ? &near : nullptr);
    if (found.count == 0) {
        for (double& value : result) value = std::nan("");
        return;
    }
    // Each component's ratio A / (2 sqrt 2 B) is the mixture's: divided once (it raises
    // ZeroDivisionError where b_i / b_mix would, or where a later step would).
    double Z, log_ratio, log_free_volume, attraction_scale;
    if (phase == Phase::stable && found.count > 1) {
        // The root of the lowest residual Gibbs energy, each root's two logarithms taken once,
        // for its energy and, at the root chosen, for ln phi (the steps and order of
        // residual_gibbs, so the same bits and the same first error).
        attraction_scale = python_divide(A, 2.0 * sqrt2 * B);
        double lowest = 0.0;
        for (int k = 0; k < found.count; ++k) {
            const double root = found.Z[k];
            const double free_volume = python_log(root - B);  // never raises: Z > B
            const double ratio = python_log(python_divide(root + (1.0 + sqrt2) * B, root + (1.0 - sqrt2) * B));
            const double energy = root - 1.0 - free_volume - attraction_scale * ratio;
            if (k == 0 || energy < lowest) {
                lowest = energy;
                Z = root;
                log_ratio = ratio;
                log_free_volume = free_volume;
            }
        }
    } else {
        Z = phase == Phase::gas ? found.Z[found.count - 1] : found.Z[0];
        log_ratio = python_log(python_divide(Z + (1.0 + sqrt2) * B, Z + (1.0 - sqrt2) * B));
        log_free_volume = python_log(Z - B);  // never raises: Z > B
        attraction_scale = python_divide(A, 2.0 * sqrt2 * B);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double b_ratio = python_divide(params.b[i], b_mix);
        result[i] = b_ratio * (Z - 1.0) - log_free_volume -
                    attraction_scale * (python_divide(2.0 * result[i], a_mix) - b_ratio) * log_ratio;
    }
    if (root != nullptr) *root = Z;
}

// The factor of Wilson's K_i that depends on T alone, exp(5.373 (1 + omega_i) (1 - Tc_i / T)),
// from slope = 5.373 (1 + omega_i).
double wilson_factor(double T, double Tc, double slope) { return python_exp(slope * (1.0 - python_divide(Tc, T))); }

// Component i's factor at the parameters' T, computed at its first use there (never computed:
// below zero; an exponential is not).
double wilson_factor_at_T(const Parameters& params, std::size_t i, double Tc, double slope) {
    std::vector<double>& factors = params.wilson_factor;
    if (factors.size() != params.n()) factors.assign(params.n(), -1.0);
    if (factors[i] < 0.0) factors[i] = wilson_factor(params.T, Tc, slope);
    return factors[i];
}

double total_of(const std::vector<double>& values) {
    double total = 0.0;
    for (const double value : values) total += value;
    return total;
}

// The storage of one thread's tangent-plane tests, kept from one state to the next so that a
// test allocates nothing once its thread has seen a mixture of that size.
struct StabilityScratch {
    std::vector<std::size_t> present;
    Parameters sub;
    std::vector<double> z, K, ln_K, ln_phi_feed, d, liquid_like, gas_like, ln_liquid_like, ln_gas_like;
    std::vector<double> W, ln_W, w, fresh, ln_phi, ln_z, step_now, step_before;
};

// This thread's storage. Out of line, so that the thread-local lookup is made once a call and not
// again at each use of a member inside the inlined loops.
[[gnu::noinline]] StabilityScratch& thread_scratch() {
    thread_local StabilityScratch scratch;
    return scratch;
}

// `values` holding `n` elements (their values left to the caller).
void hold(std::vector<double>& values, std::size_t n) {
    if (values.size() != n) values.resize(n);
}

// Whether the trial W, its fractions W_i / `total`, lies within trivial_nearness of the feed z in
// every ln w_i - ln z_i: W_i between total z_i e^-nearness and total z_i e^nearness.
bool near_the_feed(const std::vector<double>& W, double total, const std::vector<double>& z) {
    static const double below = std::exp(-trivial_nearness), above = std::exp(trivial_nearness);
    for (std::size_t i = 0; i < W.size(); ++i) {
        const double feed = total * z[i];
        if (!(W[i] > feed * below && W[i] < feed * above)) return false;
    }
    return true;
}

// The sums over i of g_i g_i and of h_i g_i, in order.
std::pair<double, double> dot_products(const std::vector<double>& g, const std::vector<double>& h) {
    double squares = 0.0, cross = 0.0;
    for (std::size_t i = 0; i < g.size(); ++i) squares += g[i] * g[i];
    for (std::size_t i = 0; i < g.size(); ++i) cross += h[i] * g[i];
    return {squares, cross};
}

// Successive substitution ln W_i = d_i - ln phi_i(w) from the trial W (its logarithms
// `ln_trial`), every
// acceleration_period-th step extrapolated by the dominant eigenvalue lambda of the last two
// steps g, h (lambda = g.g / h.g, ln W += lambda / (1 - lambda) g where 0 < lambda < 1 and
// that move stays within acceleration_reach). True
// as soon as the tangent-plane distance tm* = 1 - sum W of a substituted W lies below minus the
// tolerance; false when it ends back at the feed (the trivial solution) or at tm* above that.
bool trial_is_lower(const Parameters& params, const std::vector<double>& z, const std::vector<double>& d,
                    const std::vector<double>& trial, const std::vector<double>& ln_trial, double T, double p,
                    StabilityScratch& scratch) {
    const std::size_t n = z.size();
    std::vector<double>&W = scratch.W, &ln_W = scratch.ln_W, &w = scratch.w, &fresh = scratch.fresh,
    &ln_phi = scratch.ln_phi, &step_now = scratch.step_now, &step_before = scratch.step_before;
    W = trial;
    for (std::vector<double>* values : {&ln_W, &w, &fresh, &ln_phi, &step_now, &step_before}) hold(*values, n);
    for (std::size_t i = 0; i < n; ++i) step_now[i] = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        // As ln W_i would be taken: raising where W_i <= 0 (underflowed), infinite where W_i overflowed.
        if (W[i] <= 0.0) throw MathError{MathFault::domain};
        ln_W[i] = std::isinf(W[i]) ? W[i] : ln_trial[i];
    }
    for (int step = 0; step < stability_steps; ++step) {
        const double total = total_of(W);
        const double inverse_total = python_divide(1.0, total);
        for (std::size_t i = 0; i < n; ++i) w[i] = W[i] * inverse_total;
        ln_fugacity_coefficients(params, w.data(), T, p, Phase::stable, ln_phi);
        for (const double value : ln_phi) {
            if (!std::isfinite(value)) return false;
        }
        double change = 0.0;
        step_before.swap(step_now);
        for (std::size_t i = 0; i < n; ++i) {
            fresh[i] = d[i] - ln_phi[i];
            step_now[i] = fresh[i] - ln_W[i];
            const double difference = std::fabs(step_now[i]);
            change = i == 0 ? difference : python_max(change, difference);
        }
        ln_W.swap(fresh);
        for (std::size_t i = 0; i < n; ++i) W[i] = python_exp(ln_W[i]);
        if (change < trivial_nearness && near_the_feed(W, total, z)) return false;  // the trivial solution
        if (1.0 - total_of(W) < -tangent_plane_tolerance) return true;
        if (change < stability_tolerance) return false;
        if (step % acceleration_period == acceleration_period - 1 && step + 1 < stability_steps) {
            const auto [squares, cross] = dot_products(step_now, step_before);
            if (cross > 0.0 && squares < cross) {
                const double lambda = squares / cross;
                const double factor = lambda / (1.0 - lambda);
                if (factor * change <= acceleration_reach) {
                    for (std::size_t i = 0; i < n; ++i) ln_W[i] += factor * step_now[i];
                    for (std::size_t i = 0; i < n; ++i) W[i] = python_exp(ln_W[i]);
                    const double extrapolated_total = total_of(W);
                    if (extrapolated_total <= 0.0) throw MathError{MathFault::domain};  // as ln of it raised
                    if (near_the_feed(W, extrapolated_total, z)) return false;  // its limit is the trivial solution
                }
            }
        }
    }
    return 1.0 - total_of(W) < -tangent_plane_tolerance;
}

class Solver {
public:
    Solver(const std::vector<double>& Tc, const Constants& constants, const Parameters& params, double T, double p,
           const double* x)
        : Tc_(Tc), constants_(constants), T_(T), p_(p), x_(x), params_(params) {}

    DensityResult density(Phase phase) const;

private:
    // Michelsen's tangent-plane test on the present components for `phase`; `feed_root`, when
    // positive, the density's root of the phase, where the feed's cubic is searched first.
    bool splits(const std::vector<std::size_t>& present, Phase phase, double feed_root) const;
    double density_of_root(double Z) const { return python_divide(p_, Z * R * T_); }

    const std::vector<double>& Tc_;
    const Constants& constants_;
    double T_, p_;
    const double* x_;
    const Parameters& params_;
};

bool Solver::splits(const std::vector<std::size_t>& present, Phase phase, double feed_root) const {
    StabilityScratch& scratch = thread_scratch();
    // Every component present: the subset would be a copy of the parameters, so they are read as they are.
    const bool all_present = present.size() == params_.n();
    if (!all_present) subset(params_, present, scratch.sub);
    const Parameters& sub = all_present ? params_ : scratch.sub;
    const std::size_t m = present.size();
    double total = 0.0;
    for (const std::size_t i : present) total += x_[i];
    std::vector<double>&z = scratch.z, &K = scratch.K, &d = scratch.d, &liquid_like = scratch.liquid_like,
    &gas_like = scratch.gas_like, &ln_z = scratch.ln_z, &ln_K = scratch.ln_K,
    &ln_liquid_like = scratch.ln_liquid_like, &ln_gas_like = scratch.ln_gas_like;
    for (std::vector<double>* values :
         {&z, &K, &d, &liquid_like, &gas_like, &ln_z, &ln_K, &ln_liquid_like, &ln_gas_like}) {
        hold(*values, m);
    }
    for (std::size_t k = 0; k < m; ++k) z[k] = python_divide(x_[present[k]], total);
    for (std::size_t k = 0; k < m; ++k) {
        const std::size_t i = present[k];
        K[k] = python_divide(constants_.pc[i], p_) * wilson_factor_at_T(params_, i, Tc_[i], constants_.wilson_slope[i]);
    }
    double screen = 0.0;  // Wilson's dew-point sum for a gas, bubble-point sum for a liquid
    for (std::size_t k = 0; k < m; ++k) screen += phase == Phase::gas ? python_divide(z[k], K[k]) : z[k] * K[k];
    if (screen < wilson_screen) return false;
    ln_fugacity_coefficients(sub, z.data(), T_, p_, phase, scratch.ln_phi_feed, &feed_root);
    for (std::size_t k = 0; k < m; ++k) {
        ln_z[k] = python_log(z[k]);  // z_k > 0: never raises
        d[k] = ln_z[k] + scratch.ln_phi_feed[k];
    }
    for (std::size_t k = 0; k < m; ++k) liquid_like[k] = z[k] * K[k];
    for (std::size_t k = 0; k < m; ++k) gas_like[k] = python_divide(z[k], K[k]);
    // The trials' logarithms, ln z_k + ln K_k and ln z_k - ln K_k, from one logarithm of each K_k
    // (K_k > 0 here, or its logarithm raises as that of the liquid-like trial's W_k would).
    for (std::size_t k = 0; k < m; ++k) ln_K[k] = python_log(K[k]);
    for (std::size_t k = 0; k < m; ++k) ln_liquid_like[k] = ln_z[k] + ln_K[k];
    for (std::size_t k = 0; k < m; ++k) ln_gas_like[k] = ln_z[k] - ln_K[k];
    return trial_is_lower(sub, z, d, liquid_like, ln_liquid_like, T_, p_, scratch) ||
           trial_is_lower(sub, z, d, gas_like, ln_gas_like, T_, p_, scratch);
}

DensityResult Solver::density(Phase phase) const {
    const auto [a_mix, b_mix] = mixed(params_, x_);
    const double A = python_divide(a_mix * p_, params_.RT_squared);
    const double B = python_divide(b_mix * p_, R * T_);
    const double a_over_bRT = python_divide(a_mix, b_mix * R * T_);
    const Cubic cubic = coefficients(A, B);  // for the roots and for Newton's method from the side
    // Newton's method from the side of the phase asked for: the phase's root to the last bit
    // where it reaches the root the solution of the cubic finds, and where the cubic has one real
    // root, that root in place of Cardano's (two cube roots by pow), unless an edge is near.
    const NewtonRoot from_side = newton(cubic, phase == Phase::gas ? 1.0 : B * 1.01);
    Roots found = classified_roots(cubic, B, a_over_bRT, &from_side);
    if (found.from_side && !side_gives_the_density(found, phase, B, a_over_bRT)) {
        found = classified_roots(cubic, B, a_over_bRT);
    }
    std::vector<std::size_t>& present = thread_scratch().present;
    present.clear();
    double highest_Tc = 0.0;
    for (std::size_t i = 0; i < Tc_.size(); ++i) {
        if (x_[i] > 0.0) {
            highest_Tc = present.empty() ? Tc_[i] : python_max(highest_Tc, Tc_[i]);
            present.push_back(i);
        }
    }
    const bool may_split = present.size() > 1 && T_ < highest_Tc;
    const Phase other_phase = phase == Phase::gas ? Phase::liquid : Phase::gas;

    DensityResult result;
    double Z;
    if (found.kind == Kind::none) {
        result.code = DensityCode::no_physical_root;
        return result;
    }
    if (found.kind == Kind::two_roots) {
        Z = phase == Phase::gas ? found.last : found.first;
    } else {
        Z = found.first;
        const double rho = density_of_root(Z);
        const bool no_gas = phase == Phase::gas && found.kind == Kind::liquid;
        const bool no_liquid = phase == Phase::liquid && found.kind != Kind::liquid;
        if (no_gas || no_liquid) {
            result.code = no_gas ? DensityCode::no_gas
                                 : found.kind == Kind::supercritical ? DensityCode::no_liquid_supercritical
                                                                     : DensityCode::no_liquid_gas;
            result.number = rho;
            if ((found.kind == Kind::gas || found.kind == Kind::liquid) && may_split &&
                splits(present, other_phase, 0.0)) {
                result.notes |= error_in_envelope;
            }
            return result;
        }
    }
    if (from_side.converged && std::fabs(from_side.Z - Z) <= root_tolerance * Z) {
        Z = from_side.Z;  // the root as Newton's method reaches it, to the last bit
    }
    if (found.kind == Kind::two_roots) {
        const double other = phase == Phase::gas ? found.first : found.last;
        if (residual_gibbs(Z, A, B) > residual_gibbs(other, A, B)) {
            result.notes |= metastable;
            result.number = density_of_root(other);
        }
    }
    if (result.notes == 0 && may_split && splits(present, phase, Z)) result.notes |= inside_envelope;
    result.rho = density_of_root(Z);
    result.code = found.kind == Kind::supercritical ? DensityCode::supercritical
                  : phase == Phase::gas             ? DensityCode::gas
                                                    : DensityCode::liquid;
    return result;
}

DensityCode code_of(MathFault fault) {
    switch (fault) {
        case MathFault::power_range: return DensityCode::power_range;
        case MathFault::exp_range: return DensityCode::exp_range;
        case MathFault::zero_division: return DensityCode::zero_division;
        default: return DensityCode::math_domain;
    }
}

}  // namespace

PengRobinson::PengRobinson(std::vector<double> Tc, std::vector<double> Vc, std::vector<double> Zc,
                           std::vector<double> omega, std::vector<double> kij)
    : Tc_(std::move(Tc)), Vc_(std::move(Vc)), Zc_(std::move(Zc)), omega_(std::move(omega)), kij_(std::move(kij)),
      constants_(constants_of(Tc_, Vc_, Zc_, omega_, kij_)) {}

DensityResult PengRobinson::density(double T, double p, const double* x, Phase phase,
                                    PengRobinsonParameters* at_T) const {
    try {
        if (!constants_.held) {
            // A constant raised, so the parameters at every T raise: from the critical constants,
            // by whichever of their steps raises first at this T.
            if (at_T != nullptr) at_T->held = false;
            parameters(T, Tc_, Vc_, Zc_, omega_, kij_);
            throw MathError{MathFault::domain};  // never reached
        }
        if (at_T == nullptr) {
            Parameters params;
            parameters_at(T, Tc_, constants_, params);
            return Solver(Tc_, constants_, params, T, p, x).density(phase);
        }
        if (!(at_T->held && at_T->T == T)) parameters_at(T, Tc_, constants_, *at_T);
        return Solver(Tc_, constants_, *at_T, T, p, x).density(phase);
    } catch (const MathError& error) {
        DensityResult result;
        result.code = code_of(error.fault);
        return result;
    }
}

}  // namespace kernels
