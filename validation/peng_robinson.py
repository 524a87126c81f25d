"""Peng-Robinson equation of state for mixtures (Peng and Robinson, Ind. Eng. Chem. Fundam. 15
(1976) 59), van der Waals one-fluid mixing: the compressibility roots at (T, p), which of them
is the gas and which the liquid, and whether the phase asked for is the stable one.

Cubic in Z = p V / (R T), with A = a p / (R T)^2 and B = b p / (R T):

    Z^3 - (1 - B) Z^2 + (A - 3 B^2 - 2 B) Z - (A B - B^2 - B^3) = 0

A root is physical when it is finite and V > b (Z > B). Where the cubic has three physical roots
the largest is the gas and the smallest the liquid, and the one of lower residual Gibbs energy
is stable. Where it has one, the isotherm decides: above the critical ratio a / (b R T) of the
equation the fluid is supercritical; below it, a root at a molar volume under the critical one
(V < 3.95 b) is a liquid, else a gas. For a mixture, the tangent-plane test (Michelsen, Fluid
Phase Equilib. 9 (1982) 1) tells whether the state lies inside the two-phase envelope.

This transcription mirrors the algorithm of the compiled density of the companion
(conductivity_tools._kernels.PengRobinson), step for step and in the same order of operations,
and the compiled one is held to it bit for bit: `density` returns what that one returns, the
same codes and numbers, and raises Python's own errors where a step of the arithmetic does (the
compiled one returns a code for each). Being the same algorithm, it is the test oracle of the
compiled code, not an independent check of the physics: the independent checks of both are
numpy's roots of the same cubic and thermo's Peng-Robinson mixture (roots, fugacities and phase
stability). Two shortcuts of the compiled density give the same bits by construction and are
not transcribed: its squares and cubes skip libm's pow where pow certainly returns the nearest
double, and where the cubic plainly has one real root it takes Newton's root from the phase's
side for Cardano's (the density is that root either way).
"""
import math
import struct
from collections.abc import Sequence
from typing import NamedTuple, Optional

R = 8.31446261815324  # J/(mol K), the model's gas constant

OMEGA_A = 0.45724  # a_c = OMEGA_A (R Tc)^2 / pc, the rounded constants of the 1976 paper
OMEGA_B = 0.07780  # b = OMEGA_B R Tc / pc
SQRT2 = math.sqrt(2.0)
NEWTON_STEPS = 100
NEWTON_TOLERANCE = 1e-14  # on the step in Z
ROOT_TOLERANCE = 1e-9  # relative: two roots closer than this are one


def _critical_point_of_the_cubic() -> tuple[float, float, float]:
    """(Z_c, A / B, B) at the triple root of the cubic, (Z - Z_c)^3 = 0: Z_c = (1 - B) / 3,
    A = 3 Z_c^2 + 3 B^2 + 2 B and A B - B^2 - B^3 = Z_c^3, solved for B by bisection. A / B is
    a / (b R T): an isotherm below it has a loop (spinodals), one above it none."""

    def mismatch(B: float) -> float:
        Z_c = (1.0 - B) / 3.0
        return (3.0 * Z_c * Z_c + 3.0 * B * B + 2.0 * B) * B - B * B - B ** 3 - Z_c ** 3

    low, high = 0.01, 0.2
    for _ in range(200):
        middle = 0.5 * (low + high)
        if (mismatch(middle) > 0.0) == (mismatch(high) > 0.0):
            high = middle
        else:
            low = middle
    B = 0.5 * (low + high)
    Z_c = (1.0 - B) / 3.0
    return Z_c, (3.0 * Z_c * Z_c + 3.0 * B * B + 2.0 * B) / B, B


CRITICAL_Z, CRITICAL_RATIO, CRITICAL_B = _critical_point_of_the_cubic()
CRITICAL_VOLUME_OVER_B = CRITICAL_Z / CRITICAL_B  # V_c / b of the cubic, about 3.95


class Parameters(NamedTuple):
    """The equation's parameters of a mixture at one temperature."""

    a: list[float]
    """a_i(T) of each component, Pa m6/mol2."""
    b: list[float]
    """b_i of each component, m3/mol."""
    a_ij: list[list[float]]
    """(a_i a_j)^(1/2) (1 - k_ij), Pa m6/mol2."""


class Roots(NamedTuple):
    """The physical roots of the cubic at one state, and what they are."""

    Z: list[float]
    """Physical compressibility roots, ascending."""
    kind: str
    """"two roots" (gas and liquid), "gas", "liquid" or "supercritical"."""
    A: float
    B: float


def parameters(T: float, Tc: Sequence[float], Vc: Sequence[float], Zc: Sequence[float],
               omega: Sequence[float], kij: Optional[Sequence[Sequence[float]]]) -> Parameters:
    """a_i(T), b_i and the cross terms a_ij; the critical pressure is Zc R Tc / Vc."""
    n = len(Tc)
    a, b = [], []
    for i in range(n):
        critical_pressure = Zc[i] * R * Tc[i] / Vc[i]
        kappa = 0.37464 + 1.54226 * omega[i] - 0.26992 * omega[i] ** 2
        alpha = (1.0 + kappa * (1.0 - math.sqrt(T / Tc[i]))) ** 2
        a.append(OMEGA_A * (R * Tc[i]) ** 2 / critical_pressure * alpha)
        b.append(OMEGA_B * R * Tc[i] / critical_pressure)
    a_ij = []
    for i in range(n):
        row = []
        for j in range(n):
            cross = math.sqrt(a[i] * a[j])
            if kij is not None:
                cross *= 1.0 - kij[i][j]
            row.append(cross)
        a_ij.append(row)
    return Parameters(a, b, a_ij)


def mixed(params: Parameters, x: Sequence[float]) -> tuple[float, float]:
    """(a_mix, b_mix) by van der Waals one-fluid mixing, in plain loops (sum() rounds
    differently from Python 3.12 on)."""
    n = len(x)
    a_mix = 0.0
    for i in range(n):
        for j in range(n):
            a_mix += x[i] * x[j] * params.a_ij[i][j]
    b_mix = 0.0
    for i in range(n):
        b_mix += x[i] * params.b[i]
    return a_mix, b_mix


def _cube_root(magnitude: float) -> float:
    """libm's cbrt (math.cbrt from Python 3.11, numpy's before)."""
    if hasattr(math, "cbrt"):
        return math.cbrt(magnitude)
    import numpy

    return float(numpy.cbrt(magnitude))


def _rough_cube_root(magnitude: float) -> float:
    """The cube root of magnitude >= 0 to about 1e-14, the tangent-plane test's start for its
    cubic: 2^(e/3) from the float's bits to within a few per cent, then two steps of Halley's
    method, t <- t (t^3 + 2 m) / (2 t^3 + m), each cubing the error; libm's cbrt outside
    2^-1000..2^1000."""
    if not 2.0 ** -1000 < magnitude < 2.0 ** 1000:
        return _cube_root(magnitude)
    (bits,) = struct.unpack("<Q", struct.pack("<d", magnitude))
    (t,) = struct.unpack("<d", struct.pack("<Q", bits // 3 + 0x2A9F7893782DA1CE))
    for _ in range(2):
        cube = t * t * t
        t *= (cube + 2.0 * magnitude) / (2.0 * cube + magnitude)
    return t


def _power(x: float, exponent: int, quick: bool) -> float:
    """x ** exponent (2 or 3): as Python takes it, or quickly as products (the feed and the trial
    phases of the tangent-plane test, where only the verdict counts), OverflowError past the
    largest float."""
    if not quick:
        return x ** float(exponent)
    result = x * x if exponent == 2 else x * x * x
    if math.isinf(result) and math.isfinite(x):
        raise OverflowError(34, "Numerical result out of range")
    return result


def _coefficients(A: float, B: float, quick: bool = False) -> tuple[float, float, float, float]:
    return (1.0, -(1.0 - B), A - 3.0 * B * B - 2.0 * B, -(A * B - B * B - _power(B, 3, quick)))


def _newton(coefficients: tuple[float, float, float, float], Z: float) -> tuple[float, bool]:
    """Newton's method on the cubic from Z; (root, converged)."""
    c0, c1, c2, c3 = coefficients
    for _ in range(NEWTON_STEPS):
        slope = (3.0 * c0 * Z + 2.0 * c1) * Z + c2
        if slope == 0.0 or not math.isfinite(slope):
            return Z, False
        step = (((c0 * Z + c1) * Z + c2) * Z + c3) / slope
        Z -= step
        if abs(step) < NEWTON_TOLERANCE:
            return Z, math.isfinite(Z)
    return Z, False


def _plainly_the_one_real_root(coefficients: tuple[float, float, float, float], Z: float) -> bool:
    """Whether Z, where Newton's method on the monic cubic converged, is plainly its only real
    root: a simple root (its slope not small beside its terms) and the quadratic left by dividing
    it out a complex pair, not near a real one."""
    _, c1, c2, _ = coefficients
    margin = 1e-3
    slope = (3.0 * Z + 2.0 * c1) * Z + c2
    terms = (3.0 * Z + 2.0 * abs(c1)) * Z + abs(c2)
    if not abs(slope) >= margin * terms:
        return False
    linear = c1 + Z
    constant = c2 + Z * linear
    return linear * linear - 4.0 * constant < -margin * (linear * linear + 4.0 * abs(constant))


def _real_roots(coefficients: tuple[float, float, float, float], quick: bool = False,
                side: Optional[tuple[float, bool]] = None) -> list[float]:
    """Every real root of the monic cubic, polished by Newton's method, ascending; quick: its
    integer powers as products and Cardano's guess from one rough cube root, taken as it is.
    `side`: (root, converged) of Newton's method from a nearby start, the one root where the
    cubic plainly has one."""
    _, c1, c2, c3 = coefficients
    shift = c1 / 3.0  # Z = t - shift: t^3 + P t + Q = 0
    P = c2 - c1 * c1 / 3.0
    Q = 2.0 * _power(c1, 3, quick) / 27.0 - c1 * c2 / 3.0 + c3
    discriminant = _power(Q / 2.0, 2, quick) + _power(P / 3.0, 3, quick)
    if (discriminant > 0.0 and side is not None and side[1] and math.isfinite(side[0])
            and _plainly_the_one_real_root(coefficients, side[0])):
        return [side[0]]
    if discriminant > 0.0:
        root = math.sqrt(discriminant)
        u, v = -Q / 2.0 + root, -Q / 2.0 - root
        if quick:  # one cube root, of the larger of u and v: the two cube roots multiply to -P / 3
            larger = v if Q > 0.0 else u
            s = math.copysign(_rough_cube_root(abs(larger)), larger)
            guesses = [(s - P / (3.0 * s) if s != 0.0 else 0.0) - shift]
        else:
            guesses = [math.copysign(abs(u) ** (1.0 / 3.0), u) + math.copysign(abs(v) ** (1.0 / 3.0), v) - shift]
    elif P == 0.0:
        guesses = [-shift]
    else:
        radius = 2.0 * math.sqrt(-P / 3.0)
        angle = math.acos(max(-1.0, min(1.0, 3.0 * Q / (P * radius))))
        guesses = [radius * math.cos((angle - 2.0 * math.pi * k) / 3.0) - shift for k in range(3)]
    roots: list[float] = []
    polish = not (quick and discriminant > 0.0)  # the quick one-root solution is taken as it is
    for guess in sorted(guesses):
        polished, converged = _newton(coefficients, guess) if polish else (guess, True)
        Z = polished if converged else guess
        if math.isfinite(Z) and not any(abs(Z - other) <= ROOT_TOLERANCE * max(1.0, abs(Z)) for other in roots):
            roots.append(Z)
    return sorted(roots)


def roots(A: float, B: float, a_over_bRT: float) -> Roots:
    """The physical roots (finite, Z > B) of the cubic, and what they are."""
    physical = [Z for Z in _real_roots(_coefficients(A, B)) if Z > B]
    if len(physical) >= 2:
        return Roots([physical[0], physical[-1]], "two roots", A, B)
    if not physical:
        return Roots([], "none", A, B)
    Z = physical[0]
    if a_over_bRT <= CRITICAL_RATIO:
        return Roots(physical, "supercritical", A, B)
    # V / b = Z / B; a root on a subcritical isotherm lies outside the spinodals, which
    # enclose the critical volume.
    return Roots(physical, "liquid" if Z / B < CRITICAL_VOLUME_OVER_B else "gas", A, B)


def residual_gibbs(Z: float, A: float, B: float) -> float:
    """Residual molar Gibbs energy over R T of the one-fluid mixture at root Z."""
    return Z - 1.0 - math.log(Z - B) - A / (2.0 * SQRT2 * B) * math.log(
        (Z + (1.0 + SQRT2) * B) / (Z + (1.0 - SQRT2) * B))


def newton_root(A: float, B: float, phase: str) -> tuple[float, bool]:
    """The root Newton's method reaches from the side of the phase asked for (Z = 1 for the
    gas, just above B for the liquid), and whether it converged."""
    return _newton(_coefficients(A, B), 1.0 if phase == "gas" else B * 1.01)


def _root_of(phase: str, found: list[float], A: float, B: float) -> float:
    """The physical root of `phase` ("gas": the largest, "liquid": the smallest, "stable": the
    one of lower residual Gibbs energy) among `found`, ascending."""
    if phase == "gas":
        return found[-1]
    if phase == "liquid" or len(found) == 1:
        return found[0]
    return min(found, key=lambda root: residual_gibbs(root, A, B))


def ln_fugacity_coefficients(params: Parameters, x: Sequence[float], T: float, p: float,
                             phase: str, quick: bool = False) -> list[float]:
    """ln phi_i of each component at the root of the phase asked for ("gas": the largest,
    "liquid": the smallest, "stable": the one of lower Gibbs energy); quick: the roots by
    quick powers (_real_roots). Whatever the residual Gibbs energy of a physical root raises,
    the steps of ln phi_i raise too, and nothing else first: it is evaluated only to choose
    between two roots."""
    if quick:
        return _quick_ln_fugacity_coefficients(params, x, T, p, phase)[0]
    a_mix, b_mix = mixed(params, x)
    RT = R * T
    A, B = a_mix * p / (RT * RT), b_mix * p / RT
    found = [Z for Z in _real_roots(_coefficients(A, B, quick), quick) if Z > B]
    if not found:
        return [math.nan] * len(x)
    Z = _root_of(phase, found, A, B)
    log_ratio = math.log((Z + (1.0 + SQRT2) * B) / (Z + (1.0 - SQRT2) * B))
    result = []
    for i in range(len(x)):
        b_ratio = params.b[i] / b_mix
        attraction = 0.0
        for j in range(len(x)):
            attraction += x[j] * params.a_ij[i][j]
        result.append(b_ratio * (Z - 1.0) - math.log(Z - B)
                      - A / (2.0 * SQRT2 * B) * (2.0 * attraction / a_mix - b_ratio) * log_ratio)
    return result


def _quick_ln_fugacity_coefficients(params: Parameters, x: Sequence[float], T: float, p: float, phase: str,
                                    root: float = 0.0) -> tuple[list[float], float]:
    """ln phi_i as ln_fugacity_coefficients gives them with quick powers, and the root chosen,
    by the tangent-plane test's steps: sum_j x_j a_ij once per component for both the mixture's
    a and its term, and, where `root` is positive (the feed's density's root), the cubic's one
    root by Newton's method from it where the cubic plainly has one."""
    n = len(x)
    attractions = []
    a_mix = 0.0
    for i in range(n):
        attraction = 0.0
        for j in range(n):
            attraction += x[j] * params.a_ij[i][j]
        attractions.append(attraction)
        a_mix += x[i] * attraction
    b_mix = 0.0
    for i in range(n):
        b_mix += x[i] * params.b[i]
    RT = R * T
    A, B = a_mix * p / (RT * RT), b_mix * p / RT
    coefficients = _coefficients(A, B, True)
    side = _newton(coefficients, root) if root > 0.0 else None
    found = [Z for Z in _real_roots(coefficients, True, side if side is not None and side[1] else None) if Z > B]
    if not found:
        return [math.nan] * n, root
    Z = _root_of(phase, found, A, B)
    log_ratio = math.log((Z + (1.0 + SQRT2) * B) / (Z + (1.0 - SQRT2) * B))
    result = []
    for i in range(n):
        b_ratio = params.b[i] / b_mix
        result.append(b_ratio * (Z - 1.0) - math.log(Z - B)
                      - A / (2.0 * SQRT2 * B) * (2.0 * attractions[i] / a_mix - b_ratio) * log_ratio)
    return result, Z


# -- the density of one phase, its checks -------------------------------------------------------
WILSON_SLOPE = 5.373  # ln K_i = ln(pc_i / p) + 5.373 (1 + omega_i) (1 - Tc_i / T), Wilson (1968)
# Below this Wilson sum the state is far from its dew (gas) or bubble (liquid) point, and the
# tangent-plane test is not run: a screen with a margin of two on Wilson's estimate.
WILSON_SCREEN = 0.5
STABILITY_STEPS = 200
STABILITY_TOLERANCE = 1e-10  # on ln W
TANGENT_PLANE_TOLERANCE = 1e-8  # tm below minus this: the phase splits
# Every this many steps of successive substitution, the last one extrapolated along the dominant
# eigenvalue of the iteration (Crowe and Nishio, AIChE J. 21 (1975) 528; Michelsen 1982).
ACCELERATION_PERIOD = 2  # one plain step, then one extrapolated
ACCELERATION_REACH = 0.5  # largest extrapolated move in any ln W_i
# A trial within this of the feed in every ln w_i, its last step shorter than this in every ln W_i,
# or its extrapolation (the limit the dominant eigenvalue predicts) within this of the feed, is on its
# way back to the feed (the trivial solution) and ends there; the plain test keeps 1e-6, on the
# substituted trial alone.
TRIVIAL_NEARNESS = 1e-2

# What a state is, or why the phase asked for has no density there (the compiled codes).
GAS, LIQUID, SUPERCRITICAL = 0, 1, 2
NO_PHYSICAL_ROOT, NO_GAS, NO_LIQUID_SUPERCRITICAL, NO_LIQUID_GAS = 3, 4, 5, 6
# Note flags: metastable (number: the stable root's density), a one-phase state inside the
# two-phase envelope, and with NO_GAS / NO_LIQUID_*: the state splits into gas and liquid.
METASTABLE, INSIDE_ENVELOPE, ERROR_IN_ENVELOPE = 1, 2, 4


class Density(NamedTuple):
    """The density of the phase asked for, as codes and numbers."""

    rho: float
    """Molar density, mol/m3 (0 where the phase has none)."""
    code: int
    """GAS, LIQUID, SUPERCRITICAL, or why there is no density: NO_PHYSICAL_ROOT, NO_GAS,
    NO_LIQUID_SUPERCRITICAL, NO_LIQUID_GAS."""
    notes: int
    """METASTABLE, INSIDE_ENVELOPE, ERROR_IN_ENVELOPE flags."""
    number: float
    """mol/m3: the stable root's density (METASTABLE), or the one root's (NO_GAS, NO_LIQUID_*)."""


def density(T: float, p: float, Tc: Sequence[float], Vc: Sequence[float], Zc: Sequence[float],
            omega: Sequence[float], x: Sequence[float], phase: str,
            kij: Optional[Sequence[Sequence[float]]] = None) -> Density:
    """The Peng-Robinson density of the phase asked for ("gas" or "liquid") at T (K), p (Pa),
    mole fractions x: the root of that phase (Newton's root from the phase's side kept to the
    last bit where it is that root), whether the phase is metastable (residual Gibbs energies),
    and for a mixture below the highest Tc of its present components whether the state lies
    inside the two-phase envelope."""
    params = parameters(T, Tc, Vc, Zc, omega, kij)
    a_mix, b_mix = mixed(params, x)
    A = a_mix * p / (R * T) ** 2
    B = b_mix * p / (R * T)
    found = roots(A, B, a_mix / (b_mix * R * T))
    present = [i for i, xi in enumerate(x) if xi > 0.0]
    may_split = len(present) > 1 and T < max(Tc[i] for i in present)
    if found.kind == "none":
        return Density(0.0, NO_PHYSICAL_ROOT, 0, 0.0)
    if found.kind == "two roots":
        Z = found.Z[-1] if phase == "gas" else found.Z[0]
    else:
        Z = found.Z[0]
        rho = p / (Z * R * T)
        code = None
        if phase == "gas" and found.kind == "liquid":
            code = NO_GAS
        elif phase == "liquid" and found.kind != "liquid":
            code = NO_LIQUID_SUPERCRITICAL if found.kind == "supercritical" else NO_LIQUID_GAS
        if code is not None:
            other = "liquid" if phase == "gas" else "gas"
            splits = found.kind in ("gas", "liquid") and may_split and _splits(params, x, present, T, p, other, Tc,
                                                                                Vc, Zc, omega)
            return Density(0.0, code, ERROR_IN_ENVELOPE if splits else 0, rho)
    newton, converged = newton_root(A, B, phase)
    if converged and abs(newton - Z) <= ROOT_TOLERANCE * Z:
        Z = newton  # the root as Newton's method reaches it, to the last bit
    notes, number = 0, 0.0
    if found.kind == "two roots":
        other = found.Z[0] if phase == "gas" else found.Z[-1]
        if residual_gibbs(Z, A, B) > residual_gibbs(other, A, B):
            notes, number = METASTABLE, p / (other * R * T)
    if not notes and may_split and _splits(params, x, present, T, p, phase, Tc, Vc, Zc, omega, Z):
        notes = INSIDE_ENVELOPE
    code = SUPERCRITICAL if found.kind == "supercritical" else GAS if phase == "gas" else LIQUID
    return Density(p / (Z * R * T), code, notes, number)


def _wilson_K(T: float, p: float, Tc: float, Vc: float, Zc: float, omega: float) -> float:
    critical_pressure = Zc * R * Tc / Vc
    return critical_pressure / p * math.exp(WILSON_SLOPE * (1.0 + omega) * (1.0 - Tc / T))


def _splits(params: Parameters, x: Sequence[float], present: list[int], T: float, p: float, phase: str,
            Tc: Sequence[float], Vc: Sequence[float], Zc: Sequence[float], omega: Sequence[float],
            feed_root: float = 0.0) -> bool:
    """Michelsen's tangent-plane test on the present components: True when a trial phase of
    lower tangent-plane distance exists, so that the one-phase state is not stable. `feed_root`,
    where positive: the density's root of the phase, where the feed's cubic is searched first."""
    test = _stability_test(params, x, present, T, p, phase, Tc, Vc, Zc, omega, feed_root)
    if test is None:
        return False
    sub, z, d, trials, ln_trials = test
    for trial, ln_trial in zip(trials, ln_trials):
        if _trial_is_lower(sub, z, d, trial, T, p, ln_trial):
            return True
    return False


class _Test(NamedTuple):
    """What the tangent-plane test starts from."""

    sub: Parameters
    z: list[float]
    d: list[float]
    trials: tuple[list[float], list[float]]
    ln_trials: tuple[list[float], list[float]]


def _stability_test(params: Parameters, x: Sequence[float], present: list[int], T: float, p: float, phase: str,
                    Tc: Sequence[float], Vc: Sequence[float], Zc: Sequence[float], omega: Sequence[float],
                    feed_root: float = 0.0) -> Optional[_Test]:
    """(parameters of the present components, their fractions z, d_i = ln z_i + ln phi_i(z),
    the liquid-like and gas-like Wilson trials and their logarithms) of the tangent-plane test,
    or None where Wilson's screen settles it."""
    sub = Parameters([params.a[i] for i in present], [params.b[i] for i in present],
                     [[params.a_ij[i][j] for j in present] for i in present])
    total = 0.0
    for i in present:
        total += x[i]
    z = [x[i] / total for i in present]
    K = [_wilson_K(T, p, Tc[i], Vc[i], Zc[i], omega[i]) for i in present]
    screen = 0.0  # Wilson's dew-point sum for a gas, bubble-point sum for a liquid
    for zi, Ki in zip(z, K):
        screen += zi / Ki if phase == "gas" else zi * Ki
    if screen < WILSON_SCREEN:
        return None
    ln_phi_feed = _quick_ln_fugacity_coefficients(sub, z, T, p, phase, feed_root)[0]
    ln_z = [math.log(zi) for zi in z]
    d = [lz + ln_phi for lz, ln_phi in zip(ln_z, ln_phi_feed)]
    trials = ([zi * Ki for zi, Ki in zip(z, K)], [zi / Ki for zi, Ki in zip(z, K)])
    # The trials' logarithms from one logarithm of each K_k (which raises as ln W_k would).
    ln_K = [math.log(Ki) for Ki in K]
    return _Test(sub, z, d, trials, ([lz + lk for lz, lk in zip(ln_z, ln_K)], [lz - lk for lz, lk in zip(ln_z, ln_K)]))


def stability_distances(T: float, p: float, Tc: Sequence[float], Vc: Sequence[float], Zc: Sequence[float],
                        omega: Sequence[float], x: Sequence[float], phase: str,
                        kij: Optional[Sequence[Sequence[float]]] = None) -> list[tuple[bool, float, int]]:
    """The plain tangent-plane test of the one-phase state of `phase` ("gas" or "liquid") at
    T (K), p (Pa), x: (verdict, tm*, steps) of each Wilson trial (tangent_plane_distance); empty
    where Wilson's screen settles it or the state cannot split."""
    present = [i for i, xi in enumerate(x) if xi > 0.0]
    if not (len(present) > 1 and T < max(Tc[i] for i in present)):
        return []
    test = _stability_test(parameters(T, Tc, Vc, Zc, omega, kij), x, present, T, p, phase, Tc, Vc, Zc, omega)
    if test is None:
        return []
    sub, z, d, trials, _ = test
    return [tangent_plane_distance(sub, z, d, trial, T, p) for trial in trials]


def _trial_is_lower(params: Parameters, z: list[float], d: list[float], W: list[float], T: float,
                    p: float, ln_W: list[float]) -> bool:
    """Successive substitution ln W_i = d_i - ln phi_i(w) from the trial W, every
    ACCELERATION_PERIOD-th step extrapolated by the dominant eigenvalue lambda of the last two
    steps g, h (lambda = g.g / h.g, ln W += lambda / (1 - lambda) g where 0 < lambda < 1 and that
    move stays within ACCELERATION_REACH). True as soon as the tangent-plane distance
    tm* = 1 - sum W of a substituted W lies below minus the tolerance; False when it ends back
    at the feed (the trivial solution) or at tm* above that. ln_W: the logarithms of W (where
    W_k <= 0 it raises as math.log would; where W_k overflowed, it is infinite)."""
    if any(Wi <= 0.0 for Wi in W):
        raise ValueError("math domain error")
    return _substitution(params, z, d, W, T, p, accelerated=True,
                         ln_W=[Wi if math.isinf(Wi) else value for Wi, value in zip(W, ln_W)])[0]


def tangent_plane_distance(params: Parameters, z: list[float], d: list[float], W: list[float], T: float,
                           p: float) -> tuple[bool, float, int]:
    """The plain successive substitution of Michelsen (1982) from the trial W, run to its end
    (convergence, the trivial solution or STABILITY_STEPS): whether it ends below minus the
    tolerance, tm* = 1 - sum W where it ends (nan at the trivial solution), and its steps. It
    tells how far from zero the distance of a state lies, where the accelerated test and this
    one disagree."""
    return _substitution(params, z, d, W, T, p, accelerated=False)


_BELOW_FEED, _ABOVE_FEED = math.exp(-TRIVIAL_NEARNESS), math.exp(TRIVIAL_NEARNESS)


def _near_the_feed(W: list[float], total: float, z: list[float]) -> bool:
    """Whether W, its fractions W_i / total, lies within TRIVIAL_NEARNESS of the feed z in every
    ln w_i - ln z_i: W_i between total z_i e^-nearness and total z_i e^nearness."""
    for Wi, zi in zip(W, z):
        feed = total * zi
        if not (Wi > feed * _BELOW_FEED and Wi < feed * _ABOVE_FEED):
            return False
    return True


def _substitution(params: Parameters, z: list[float], d: list[float], W: list[float], T: float, p: float,
                  accelerated: bool, ln_W: Optional[list[float]] = None) -> tuple[bool, float, int]:
    if ln_W is None:
        ln_W = [math.log(Wi) for Wi in W]
    ln_z = [math.log(zi) for zi in z]
    step_now = [0.0] * len(z)
    for step in range(STABILITY_STEPS):
        total = 0.0
        for Wi in W:
            total += Wi
        if accelerated:
            inverse_total = 1.0 / total
            w = [Wi * inverse_total for Wi in W]
        else:
            w = [Wi / total for Wi in W]
        ln_phi = ln_fugacity_coefficients(params, w, T, p, "stable", quick=accelerated)
        if not all(math.isfinite(value) for value in ln_phi):
            return False, math.nan, step + 1
        new = [di - value for di, value in zip(d, ln_phi)]
        step_before, step_now = step_now, [a - b for a, b in zip(new, ln_W)]
        change = max(abs(g) for g in step_now)
        ln_W = new
        W = [math.exp(value) for value in ln_W]
        if accelerated:
            if change < TRIVIAL_NEARNESS and _near_the_feed(W, total, z):
                return False, math.nan, step + 1  # back at the feed: the trivial solution
        elif max(abs(math.log(Wi / total) - lz) for Wi, lz in zip(W, ln_z)) < 1e-6 and change < 1e-6:
            return False, math.nan, step + 1
        distance = 1.0 - _total(W)
        if accelerated and distance < -TANGENT_PLANE_TOLERANCE:
            return True, distance, step + 1
        if change < STABILITY_TOLERANCE:
            return distance < -TANGENT_PLANE_TOLERANCE, distance, step + 1
        if accelerated and step % ACCELERATION_PERIOD == ACCELERATION_PERIOD - 1 and step + 1 < STABILITY_STEPS:
            squares, cross = 0.0, 0.0
            for g in step_now:
                squares += g * g
            for g, h in zip(step_now, step_before):
                cross += h * g
            if cross > 0.0 and squares < cross:
                eigenvalue = squares / cross
                factor = eigenvalue / (1.0 - eigenvalue)
                if factor * change <= ACCELERATION_REACH:
                    ln_W = [value + factor * g for value, g in zip(ln_W, step_now)]
                    W = [math.exp(value) for value in ln_W]
                    extrapolated_total = _total(W)
                    if extrapolated_total <= 0.0:
                        raise ValueError("math domain error")  # as its logarithm would
                    if _near_the_feed(W, extrapolated_total, z):
                        return False, math.nan, step + 1  # its limit is the trivial solution
    distance = 1.0 - _total(W)
    return distance < -TANGENT_PLANE_TOLERANCE, distance, STABILITY_STEPS


def _total(values: list[float]) -> float:
    total = 0.0
    for value in values:
        total += value
    return total
