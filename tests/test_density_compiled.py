"""The compiled Peng-Robinson density (conductivity_tools._kernels.PengRobinson) against the independent
transcription in validation/peng_robinson.py: the same bits of rho, the same code and notes, on pure fluids and
mixtures in every kind of state (gas, liquid, three roots, one root, supercritical, inside the two-phase envelope,
near a spinodal, near Tc), one state at a time and as arrays on threads; the transcription's roots against numpy's
roots of the same cubic; and the messages of a table the same as those of its states one by one."""
import itertools

import numpy as np
import pytest

from conductivity_tools import Mixture, PhaseError, _kernels
from conductivity_tools import density as density_route
from conductivity_tools.components import constants
from validation import peng_robinson as pr

R = pr.R
PHASE_KEYS = {"liquid": 1, "gas": 2}


def bits(values):
    """Floats as their exact hex text (signed zeros apart), ints as they are."""
    return tuple(value.hex() if isinstance(value, float) else value for value in values)


def pr_constants(names):
    return constants(names)[:4]


def transcribed(T, p, names, x, phase, kij=None):
    """The transcription's (rho, code, notes, number), or the type and text of the error it raises."""
    try:
        return bits(pr.density(T, p, *pr_constants(names), x, phase, kij))
    except (ValueError, OverflowError, ZeroDivisionError) as error:
        return type(error), str(error)


def compiled(T, p, names, x, phase, kij=None):
    """The compiled (rho, code, notes, number), or the type and text of the error its code raises."""
    result = _kernels.PengRobinson(*pr_constants(names), kij).density(T, p, x, PHASE_KEYS[phase])
    try:
        density_route.describe(*result, T, p, phase)
    except PhaseError:
        pass
    except (ValueError, OverflowError, ZeroDivisionError) as error:
        return type(error), str(error)
    return bits(result)


def pr_critical_pressure(names):
    Tc, Vc, Zc, _ = pr_constants(names)
    return Zc[0] * R * Tc[0] / Vc[0]


def spinodal_pressures(names, x, T):
    """The positive pressures (Pa) of the spinodals of the cubic at T (where dp/dV = 0 on the
    isotherm p = R T / (V - b) - a / (V^2 + 2 b V - b^2)), found by bisection on the sign of dp/dV:
    at such a pressure two roots of the cubic merge."""
    Tc, Vc, Zc, omega = pr_constants(names)
    a, b = pr.mixed(pr.parameters(T, Tc, Vc, Zc, omega, None), x)

    def slope(V):
        return -R * T / (V - b) ** 2 + a * (2.0 * V + 2.0 * b) / (V * V + 2.0 * b * V - b * b) ** 2

    volumes = b * np.geomspace(1.001, 1e4, 4000)
    found = []
    for low, high in zip(volumes[:-1], volumes[1:]):
        if (slope(low) > 0.0) != (slope(high) > 0.0):
            for _ in range(100):
                middle = 0.5 * (low + high)
                if (slope(middle) > 0.0) == (slope(low) > 0.0):
                    low = middle
                else:
                    high = middle
            p = R * T / (low - b) - a / (low * low + 2.0 * b * low - b * b)
            if p > 0.0:
                found.append(float(p))
    return found


# (id, components, mole fractions, temperatures in K, pressures in Pa)
GRIDS = [
    ("pure gas and supercritical", ["methane"], [1.0], [150.0, 190.0, 250.0, 400.0], np.geomspace(1e3, 5e7, 9)),
    ("pure three roots and liquid", ["propane"], [1.0], [200.0, 300.0, 360.0], np.geomspace(1e3, 5e7, 11)),
    ("pure heavy liquid", ["n-octane"], [1.0], [250.0, 300.0, 450.0], np.geomspace(1e2, 1e8, 9)),
    ("binary envelope", ["methane", "propane"], [0.7, 0.3], [200.0, 250.0, 300.0], np.geomspace(1e5, 1e7, 11)),
    ("binary below every Tc", ["propane", "n-hexane"], [0.4, 0.6], [250.0, 330.0, 400.0],
     np.geomspace(1e3, 3e6, 9)),
    ("natural gas", ["methane", "ethane", "propane", "nitrogen", "carbon dioxide"],
     [0.85, 0.06, 0.03, 0.04, 0.02], [180.0, 220.0, 300.0], np.geomspace(1e5, 2e7, 9)),
    # Where the tangent-plane test runs long (its early exit, the extrapolated steps, states at its
    # step limit near the mixture's critical point): the benchmark's gases near their envelope.
    ("rich binary near its envelope", ["methane", "ethane"], [0.54, 0.46], [260.0, 279.4, 290.0, 300.0],
     np.linspace(3e6, 9e6, 13)),
    ("rich gas near its envelope", ["methane", "ethane", "propane", "nitrogen", "carbon dioxide"],
     [0.27, 0.23, 0.19, 0.17, 0.14], [259.0, 300.0, 318.3], np.linspace(3e6, 1.2e7, 10)),
    ("one component absent", ["methane", "ethane", "n-butane"], [0.8, 0.0, 0.2], [250.0, 300.0],
     np.geomspace(1e5, 1e7, 7)),
    ("far out", ["methane", "ethane"], [0.5, 0.5], [1e-200, 5.0, 3000.0], [1e-300, 1e-5, 1e200, 1e305]),
    # At millipascals the cubic's two small roots (the liquid's and the middle one) are real while
    # its rounded discriminant says one root: which root the liquid's density is, is the roots'.
    ("liquids at millipascals", ["methane", "ethane", "propane"], [0.3, 0.3, 0.4], [90.0, 125.0, 160.0, 200.0],
     np.geomspace(1e-4, 10.0, 11)),
]


@pytest.mark.parametrize("names, x, temperatures, pressures", [row[1:] for row in GRIDS], ids=[g[0] for g in GRIDS])
def test_compiled_density_is_the_transcription_bit_for_bit(names, x, temperatures, pressures):
    seen = set()
    for T, p, phase in itertools.product(temperatures, pressures, ("gas", "liquid")):
        expected = transcribed(float(T), float(p), names, x, phase)
        assert compiled(float(T), float(p), names, x, phase) == expected, (T, p, phase)
        seen.add(expected[:1] if isinstance(expected[0], type) else expected[1:3])
    assert len(seen) > 1  # the grid reaches more than one kind of state


def test_the_grids_reach_every_kind_of_state():
    """Every code and note the compiled density can give occurs somewhere on the grids (so that
    the bit-for-bit test above holds them all to the transcription)."""
    codes, notes, errors = set(), set(), set()
    for _, names, x, temperatures, pressures in GRIDS:
        for T, p, phase in itertools.product(temperatures, pressures, ("gas", "liquid")):
            found = transcribed(float(T), float(p), names, x, phase)
            if isinstance(found[0], type):
                errors.add(found[0])
            else:
                codes.add(found[1])
                notes.add(found[2])
    assert codes >= {pr.GAS, pr.LIQUID, pr.SUPERCRITICAL, pr.NO_GAS, pr.NO_LIQUID_SUPERCRITICAL, pr.NO_LIQUID_GAS}
    assert notes >= {0, pr.METASTABLE, pr.INSIDE_ENVELOPE, pr.ERROR_IN_ENVELOPE}
    assert errors == {ZeroDivisionError, OverflowError}  # T of 1e-200 K, p of 1e200 Pa


@pytest.mark.parametrize("names, x, T", [
    (["propane"], [1.0], 300.0), (["n-hexane"], [1.0], 480.0), (["methane", "propane"], [0.7, 0.3], 200.0),
])
def test_near_a_spinodal_the_roots_are_the_same_bits(names, x, T):
    """Where two roots of the cubic merge, the last bits of Newton's polish decide."""
    pressures = spinodal_pressures(names, x, T)
    assert pressures  # the isotherm has a spinodal at a positive pressure
    for spinodal, offset in itertools.product(pressures, (-1e-3, -1e-6, -1e-9, -1e-12, 0.0, 1e-12, 1e-9, 1e-6, 1e-3)):
        p = spinodal * (1.0 + offset)
        for phase in ("gas", "liquid"):
            assert compiled(T, p, names, x, phase) == transcribed(T, p, names, x, phase), (offset, phase)


@pytest.mark.parametrize("names", [["methane"], ["carbon dioxide"], ["n-hexane"]])
def test_near_the_critical_point_the_roots_are_the_same_bits(names):
    Tc = pr_constants(names)[0][0]
    pc = pr_critical_pressure(names)
    for dT, dp in itertools.product((-1e-3, -1e-6, 0.0, 1e-6, 1e-3), (-1e-2, -1e-5, 0.0, 1e-5, 1e-2)):
        T, p = Tc * (1.0 + dT), pc * (1.0 + dp)
        for phase in ("gas", "liquid"):
            assert compiled(T, p, names, [1.0], phase) == transcribed(T, p, names, [1.0], phase), (dT, dp, phase)


def test_interaction_parameters_give_the_same_bits():
    names, x = ["methane", "carbon dioxide", "n-butane"], [0.6, 0.3, 0.1]
    kij = [[0.0, 0.092, 0.02], [0.092, 0.0, 0.13], [0.02, 0.13, 0.0]]
    for T, p, phase in itertools.product((220.0, 280.0, 350.0), np.geomspace(1e5, 2e7, 7), ("gas", "liquid")):
        assert compiled(T, float(p), names, x, phase, kij) == transcribed(T, float(p), names, x, phase, kij)


def test_where_the_verdict_turns_on_the_last_bits_the_compiled_test_is_the_transcriptions():
    """Near the critical point of a carbon-dioxide-rich gas with an asymmetric kij the
    tangent-plane test's substitution runs on towards its step limit, and which verdict it
    reaches there turns on the last bits of its arithmetic: a change to the compiled test's steps
    that the transcription does not make (or the other way round) moves some of these verdicts."""
    names = ["methane", "ethane", "propane", "nitrogen", "carbon dioxide"]
    x = [0.0057, 0.0113, 0.2209, 0.0574, 0.7047]
    kij = [[0.0, 0.048, 0.046, -0.025, 0.082], [0.015, 0.0, 0.038, 0.004, 0.050],
           [0.023, -0.050, 0.0, 0.104, 0.116], [-0.020, 0.058, 0.093, 0.0, 0.109],
           [0.115, 0.052, 0.081, -0.014, 0.0]]
    solver = _kernels.PengRobinson(*pr_constants(names), kij)
    notes = set()
    for T, p in itertools.product(np.linspace(310.6, 311.6, 60), np.linspace(6.1e6, 6.6e6, 60)):
        expected = transcribed(float(T), float(p), names, x, "gas", kij)
        assert bits(solver.density(float(T), float(p), x, PHASE_KEYS["gas"])) == expected, (T, p)
        notes.add(expected[2])
    assert notes == {0, pr.INSIDE_ENVELOPE}  # the grid lies across the edge of the envelope


# Critical constants of which a temperature-independent part of the parameters raises or is not
# finite (pc of a zero Vc, kappa of a huge omega, a_c of a zero Zc), or of which a part at T raises
# (sqrt of T / Tc < 0), or both, the second component's raising at construction, the first's at T
# and first: ((constant: 0 Tc, 1 Vc, 2 Zc, 3 omega; its component; its value), ...), with kij.
BROKEN_CONSTANTS = [
    (((1, 1, 0.0),), False), (((1, 0, 0.0),), True), (((3, 1, 1e200),), False), (((3, 0, 1e155),), True),
    (((0, 1, -150.0),), False), (((2, 0, 0.0),), True), (((3, 1, float("nan")),), True),
    (((0, 0, float("inf")),), True), (((0, 0, -150.0), (1, 1, 0.0)), False), (((0, 0, -150.0), (3, 1, 1e200)), True),
]


@pytest.mark.parametrize("changes, kij", BROKEN_CONSTANTS)
def test_broken_constants_fail_as_the_transcription_fails_at_every_temperature(changes, kij):
    """The solver's temperature-independent parts are computed once; where one of them raises, every state
    still reports the transcription's error (or bits), one state at a time and along an array of new and
    repeated temperatures."""
    names, x = ["methane", "propane"], [0.6, 0.4]
    columns = [list(values) for values in pr_constants(names)]
    for which, component, value in changes:
        columns[which][component] = value
    pairs = [[0.0, 0.05], [0.05, 0.0]] if kij else None
    solver = _kernels.PengRobinson(*columns, pairs)
    T = np.array([150.0, 150.0, 250.0, 400.0, 400.0, 250.0])
    p = np.array([1e5, 5e6, 2e6, 1e7, 1e5, 2e6])
    for phase in ("gas", "liquid"):
        arrays = solver.densities(T, p, np.array(x), PHASE_KEYS[phase])
        for k in range(len(T)):
            try:
                expected = bits(pr.density(T[k], p[k], *columns, x, phase, pairs))
            except (ValueError, OverflowError, ZeroDivisionError) as error:
                expected = type(error), str(error)
            for result in (solver.density(T[k], p[k], x, PHASE_KEYS[phase]), [a[k].item() for a in arrays]):
                found = bits(result)
                try:
                    density_route.describe(*result, T[k], p[k], phase)
                except PhaseError:
                    pass
                except (ValueError, OverflowError, ZeroDivisionError) as error:
                    found = type(error), str(error)
                assert found == expected, (phase, T[k], p[k])


@pytest.mark.parametrize("names, T, p", [
    (["propane"], 300.0, 3e5), (["propane"], 250.0, 2e6), (["methane"], 300.0, 5e6),
    (["n-octane"], 300.0, 1e5), (["methane", "ethane", "propane"], 250.0, 4e6),
])
def test_the_transcriptions_roots_are_numpys_roots_of_the_cubic(names, T, p):
    Tc, Vc, Zc, omega = pr_constants(names)
    x = [1.0 / len(names)] * len(names)
    params = pr.parameters(T, Tc, Vc, Zc, omega, None)
    a_mix, b_mix = pr.mixed(params, x)
    A, B = a_mix * p / (R * T) ** 2, b_mix * p / (R * T)
    cubic = np.roots([1.0, -(1.0 - B), A - 3.0 * B * B - 2.0 * B, -(A * B - B * B - B ** 3)])
    real = sorted(z.real for z in cubic if abs(z.imag) < 1e-9)
    assert pr._real_roots(pr._coefficients(A, B)) == pytest.approx(real, rel=1e-10)


def grid_arrays():
    """The natural-gas grid as arrays: T (each repeated over the pressures), p and one row of fractions per
    state."""
    _, names, x, temperatures, pressures = GRIDS[5]
    T, p = (np.array(values, dtype=float).ravel() for values in np.meshgrid(temperatures, pressures, indexing="ij"))
    rows = np.tile(np.array(x), (len(T), 1))
    rows[::2] = [0.9, 0.05, 0.05, 0.0, 0.0]
    return names, T, p, rows


@pytest.mark.parametrize("threads", [1, 3])
@pytest.mark.parametrize("phase", ["gas", "liquid"])
def test_arrays_give_the_one_state_results(threads, phase):
    names, T, p, rows = grid_arrays()
    solver = _kernels.PengRobinson(*pr_constants(names))
    rho, code, notes, number = solver.densities(T, p, rows, PHASE_KEYS[phase], threads=threads)
    assert rho.dtype == np.float64 and code.dtype == np.uint8 and notes.dtype == np.uint8
    for k in range(len(T)):
        one = solver.density(T[k], p[k], list(rows[k]), PHASE_KEYS[phase])
        assert bits((float(rho[k]), int(code[k]), int(notes[k]), float(number[k]))) == bits(one)
    one_row = solver.densities(T, p, rows[1], PHASE_KEYS[phase])
    assert all(np.array_equal(a, b) for a, b in zip(one_row, solver.densities(T, p, np.tile(rows[1], (len(T), 1)),
                                                                              PHASE_KEYS[phase])))


def test_a_tables_messages_are_those_of_its_states():
    """describe() on the array form's codes gives each state's Density or PhaseError text as the
    one-state route (Mixture.density) gives it."""
    names, T, p, rows = grid_arrays()
    mixture = Mixture.from_names(names)
    solver = _kernels.PengRobinson(*pr_constants(names))
    results = solver.densities(T, p, rows, 1)
    kinds = set()
    for k in range(len(T)):
        x = list(rows[k])
        try:
            expected = mixture.density(T[k], x, p=p[k], phase="liquid")
        except PhaseError as error:
            expected = str(error)
        try:
            got = density_route.describe(*(value[k].item() for value in results), float(T[k]), float(p[k]),
                                         "liquid")
        except PhaseError as error:
            got = str(error)
        assert got == expected
        kinds.add(type(expected))
    assert kinds == {str, density_route.Density}


HALVES = np.array([0.5, 0.5])


@pytest.mark.parametrize("call, message", [
    (lambda s: s.densities(np.ones(3), np.ones(2), HALVES, 2), "p must be a 1-d array"),
    (lambda s: s.densities(np.ones(3), np.ones(3), np.ones((2, 2)), 2), "x must hold the mole fractions of 2"),
    (lambda s: s.densities(np.ones(3), np.ones(3), HALVES, 3), "phase_key must be 1 (liquid) or 2 (gas)"),
    (lambda s: s.densities(np.ones(3), np.ones(3), HALVES, 2, threads=0), "threads must be a whole number"),
    (lambda s: s.density(300.0, 1e5, [1.0], 2), "x holds 1 mole fractions, but the mixture has 2"),
])
def test_bad_arguments_are_refused_by_name(call, message):
    solver = _kernels.PengRobinson(*pr_constants(["methane", "ethane"]))
    with pytest.raises(ValueError, match=message.replace("(", r"\(").replace(")", r"\)")):
        call(solver)
