"""The companion's compiled loop, conductivity_tools._kernels: bit for bit a Python loop over the bare
module with the same Cv, on one thread or several; the interpreter lock released while it runs; Ctrl-C
stopping it; arguments of the wrong shape or type refused with a message that names them."""
import importlib.metadata
import os
import pickle
import subprocess
import sys
import textwrap
import threading
import time

import numpy as np
import pytest

import Conductivity
from conductivity_tools import Mixture, _kernels
from conductivity_tools.components import IDEAL_GAS_CP, constants, natural_gas
from conductivity_tools.heat_capacity import PolingCp
from helpers import R

GAS5_NAMES, GAS5_X = natural_gas(5)
BINARY_GAS = ["benzene", "argon"]
LIQUID = ["methanol", "benzene"]


def lists_of(names):
    """The six constant lists of the named components."""
    return constants(names)[:6]


def polynomials(names):
    """The compiled polynomials of the named components, ranges from the table (None: every T)."""
    rows = [IDEAL_GAS_CP[name] for name in names]
    return _kernels.PolingCp([coefficients for _, _, coefficients in rows],
                             [0.0 if low is None else low for low, _, _ in rows],
                             [np.inf if high is None else high for _, high, _ in rows])


def python_cv(names):
    """Cv(T) = Cp(T) - R through the companion's pure-Python polynomials: the reference Cv."""
    functions = [PolingCp(IDEAL_GAS_CP[name][2]) for name in names]
    return lambda T: [function(T) - R for function in functions]


def bare_loop(names, T, rho, x, key):
    """The reference: the bare module, set_Cv and one conductivity call per state, in order."""
    model = Conductivity.cpp_Conductivity(*lists_of(names))
    cv_of = python_cv(names)
    rows = np.broadcast_to(x, (len(T), len(names)))
    out = []
    for T_i, rho_i, x_i in zip(T.tolist(), rho.tolist(), rows.tolist()):
        model.set_Cv(cv_of(T_i))
        out.append(model.conductivity(T_i, rho_i, x_i, key))
    return np.array(out)


def cv_table(names, T):
    """Distinct temperatures of T, ascending, and Cv at each: the table for Cp functions in Python."""
    temperatures = np.unique(T)
    cv_of = python_cv(names)
    return temperatures, np.array([cv_of(t) for t in temperatures.tolist()])


def random_rows(rng, count, n):
    rows = rng.random((count, n))
    return rows / rows.sum(axis=1, keepdims=True)


RNG = np.random.default_rng(20261221)
# (id, names, T, rho, x, phase key); 5000 states run on worker threads, 700 inline.
CASES = [
    ("dense-gas-one-composition", GAS5_NAMES, np.repeat(np.linspace(250.0, 450.0, 50), 100),
     np.tile(np.geomspace(10.0, 2e4, 100), 50), np.array(GAS5_X), 2),
    ("dense-gas-row-per-state", GAS5_NAMES, RNG.uniform(200.0, 600.0, 5000), RNG.uniform(1.0, 1e4, 5000),
     random_rows(RNG, 5000, 5), 2),
    ("dilute-and-dense-across-1-Pa", BINARY_GAS, np.full(5000, 373.75),
     np.geomspace(1e-6, 1.0, 5000), np.array([0.25, 0.75]), 2),
    ("liquid", LIQUID, np.linspace(200.0, 330.0, 700), np.zeros(700), random_rows(RNG, 700, 2), 1),
    ("temperature-stride-zero", GAS5_NAMES, np.broadcast_to(310.0, (700,)), np.linspace(1.0, 9e3, 700),
     np.broadcast_to(np.array(GAS5_X), (700, 5)), 2),
    ("every-state-a-new-temperature", GAS5_NAMES, np.linspace(200.0, 900.0, 3000)[::-1].copy(),
     np.full(3000, 4000.0), np.array(GAS5_X), 2),
]


@pytest.mark.parametrize("threads", [1, 3, 8])
@pytest.mark.parametrize("source", ["polynomials", "table"])
@pytest.mark.parametrize("case", CASES, ids=[case[0] for case in CASES])
def test_each_state_is_the_bare_modules_bits(case, source, threads):
    _, names, T, rho, x, key = case
    if source == "polynomials":
        cv, keywords = polynomials(names), {}
    else:
        temperatures, table = cv_table(names, T)
        cv, keywords = table, {"cv_T": temperatures}
    out = _kernels.conductivities(*lists_of(names), T, rho, x, key, cv, threads=threads, **keywords)
    expected = bare_loop(names, T, rho, x, key)
    assert out.dtype == np.float64 and out.shape == T.shape
    assert out.tobytes() == expected.tobytes()


def test_results_land_in_the_array_given():
    T, rho = np.full(10, 300.0), np.linspace(100.0, 1000.0, 10)
    out = np.full(20, -1.0)
    returned = _kernels.conductivities(*lists_of(GAS5_NAMES), T, rho, np.array(GAS5_X), 2, polynomials(GAS5_NAMES),
                                       out=out[::2])
    assert returned.base is out
    assert (out[1::2] == -1.0).all() and (out[::2] > 0.0).all()


def test_no_states_give_an_empty_array():
    empty = np.empty(0)
    out = _kernels.conductivities(*lists_of(GAS5_NAMES), empty, empty, np.array(GAS5_X), 2, polynomials(GAS5_NAMES))
    assert out.shape == (0,)


# -- the heat capacity polynomials ------------------------------------------------------------------
def test_polynomials_give_the_python_polynomials_bits():
    names = GAS5_NAMES + LIQUID
    compiled = polynomials(names)
    python = [PolingCp(IDEAL_GAS_CP[name][2]) for name in names]
    for T in np.linspace(10.0, 3000.0, 997).tolist():
        assert compiled.cp(T) == [function(T) for function in python]
        assert compiled.cv(T) == [function(T) - R for function in python]


def test_polynomials_keep_their_ranges_and_pickle():
    compiled = polynomials(["methane", "argon"])  # argon: valid at every T
    assert len(compiled) == 2
    assert compiled.T_min == [IDEAL_GAS_CP["methane"][0], 0.0]
    assert compiled.T_max == [IDEAL_GAS_CP["methane"][1], np.inf]
    assert compiled.outside(300.0, 400.0) == [False, False]
    assert compiled.outside(20.0, 400.0) == [True, False]
    copy = pickle.loads(pickle.dumps(compiled))
    assert (copy.coefficients, copy.T_min, copy.T_max) == (compiled.coefficients, compiled.T_min, compiled.T_max)
    assert copy.coefficients[0] == tuple(IDEAL_GAS_CP["methane"][2])


def test_first_below_finds_the_first_temperature_of_too_low_a_cp():
    compiled = _kernels.PolingCp([[2.5, 0, 0, 0, 0], [4.0, -0.001, 0, 0, 0]], [0.0, 0.0], [np.inf, np.inf])
    # The second Cp falls through 2.5 R at 1500 K; a NaN temperature gives no finite Cp.
    assert compiled.first_below(np.array([300.0, 1400.0, 1600.0, 1700.0]), 2.5 * R * 0.99) == 2
    assert compiled.first_below(np.array([300.0, np.nan]), 2.5 * R * 0.99) == 1
    assert compiled.first_below(np.array([300.0, 1000.0]), 2.5 * R * 0.99) == -1


@pytest.mark.parametrize("arguments, error, text", [
    (([[1.0, 2.0, 3.0, 4.0]], [0.0], [1.0]), ValueError, "row 0 holds 4"),
    (("abcde", [0.0], [1.0]), TypeError, "rows of 5 numbers"),
    (([[1.0] * 5], [0.0, 1.0], [1.0]), ValueError, "one fitted range per component"),
    (([[1.0] * 5], [500.0], [100.0]), ValueError, "give T_min <= T_max"),
], ids=["short-row", "text", "ranges-unequal", "range-reversed"])
def test_polynomials_refuse_bad_input(arguments, error, text):
    with pytest.raises(error, match=text):
        _kernels.PolingCp(*arguments)


# -- refusals, each naming the argument --------------------------------------------------------------
def gas_arguments(**changes):
    """A valid call on three states of the five-component gas, with some arguments changed."""
    T = np.array([300.0, 310.0, 320.0])
    arguments = dict(zip(["Tc", "Vc", "Zc", "omega", "M", "Tb"], lists_of(GAS5_NAMES)))
    arguments.update(T=T, rho=np.full(3, 100.0), x=np.array(GAS5_X), phase_key=2, cv=cv_table(GAS5_NAMES, T)[1],
                     cv_T=np.unique(T))
    arguments.update(changes)
    return arguments


SHARED = np.linspace(300.0, 320.0, 6)
REFUSALS = [  # (id, changed arguments, error, text)
    ("T-a-list", dict(T=[300.0, 310.0, 320.0]), TypeError, r"T must be a numpy array of float64 \(numpy.asarray"),
    ("T-float32", dict(T=np.array([300.0, 310.0, 320.0], dtype=np.float32)), TypeError, "format 'f'"),
    ("T-2d", dict(T=np.full((3, 1), 300.0)), ValueError, r"T must be a 1-d array of temperatures, K; .* \(3, 1\)"),
    ("rho-short", dict(rho=np.full(2, 100.0)), ValueError, r"rho must be .* as long as T \(3\); its shape is \(2,\)"),
    ("x-too-narrow", dict(x=np.array([0.5, 0.5])), ValueError, r"mole fractions of 5 components .* shape is \(2,\)"),
    ("x-rows-unlike-T", dict(x=np.full((2, 5), 0.2)), ValueError, r"shape \(3, 5\); its shape is \(2, 5\)"),
    ("table-without-cv_T", dict(cv_T=None), TypeError, "cv must be a PolingCp, or a table"),
    ("cv_T-with-polynomials", dict(cv=polynomials(GAS5_NAMES)), TypeError, "leave cv_T out"),
    ("polynomials-of-other-size", dict(cv=polynomials(LIQUID), cv_T=None), ValueError, "2 components, but the mixture"),
    ("table-too-narrow", dict(cv=np.full((3, 4), 30.0)), ValueError, r"shape \(3, 5\); its shape is \(3, 4\)"),
    ("cv_T-unsorted", dict(cv_T=np.array([300.0, 320.0, 310.0])), ValueError, r"ascend strictly .* cv_T\[2\]"),
    ("T-not-tabulated", dict(cv_T=np.array([300.0, 310.0, 330.0])), ValueError, "320 K, is not among cv_T"),
    ("threads-zero", dict(threads=0), ValueError, "threads must be a whole number from 1 to 1024, not 0"),
    ("threads-float", dict(threads=2.0), ValueError, "not 2.0"),
    ("threads-bool", dict(threads=True), ValueError, "not True"),
    ("threads-numpy-bool", dict(threads=np.bool_(True)), ValueError, r"not (np\.)?True"),
    ("threads-past-the-cap", dict(threads=1025), ValueError, "threads must be a whole number from 1 to 1024, not 1025"),
    ("threads-numpy-past-the-cap", dict(threads=np.int64(1 << 40)), ValueError, r"from 1 to 1024, not (np\.int64\()?1099511627776"),
    ("out-short", dict(out=np.empty(2)), ValueError, r"out must be a 1-d float64 array as long as T \(3\)"),
    ("out-read-only", dict(out=np.broadcast_to(0.0, (3,))), ValueError, "out is read-only"),
    ("out-overlaps-T", dict(T=SHARED[:3], out=SHARED[2:5], cv_T=SHARED[:3]), ValueError, "shares memory"),
]


@pytest.mark.parametrize("changes, error, text", [case[1:] for case in REFUSALS], ids=[case[0] for case in REFUSALS])
def test_bad_arguments_are_refused_by_name(changes, error, text):
    with pytest.raises(error, match=text):
        _kernels.conductivities(**gas_arguments(**changes))


@pytest.mark.parametrize("threads", [np.int64(2), np.uint16(3), np.array(2)[()], 1024])
def test_any_integer_up_to_the_cap_is_a_count_of_threads(threads):
    """As evaluate takes them: numpy's integers too, up to 1024 (more than the states start none)."""
    expected = _kernels.conductivities(**gas_arguments())
    assert _kernels.conductivities(**gas_arguments(threads=threads)).tobytes() == expected.tobytes()


def test_evaluate_holds_the_thread_cap():
    mixture = Mixture.from_names(["methane", "ethane"])
    assert mixture.evaluate(300.0, [0.5, 0.5], rho=1e3, threads=1024) == mixture.evaluate(300.0, [0.5, 0.5], rho=1e3)
    with pytest.raises(ValueError, match="threads must be a whole number from 1 to 1024, not 1025"):
        mixture.evaluate(300.0, [0.5, 0.5], rho=1e3, threads=1025)


def module_error(call):
    with pytest.raises(Exception) as raised:
        call()
    return type(raised.value), str(raised.value)


@pytest.mark.parametrize("changes, bare_call", [
    (dict(phase_key=3), lambda model: model.conductivity(300.0, 100.0, GAS5_X, 3)),
    (dict(Vc=lists_of(GAS5_NAMES)[1][:4]), lambda model: Conductivity.cpp_Conductivity(
        *[values[:4] if k == 1 else values for k, values in enumerate(lists_of(GAS5_NAMES))])),
], ids=["phase-key", "constants-unequal"])
def test_the_models_errors_come_out_as_the_modules_do(changes, bare_call):
    model = Conductivity.cpp_Conductivity(*lists_of(GAS5_NAMES))
    expected = module_error(lambda: bare_call(model))
    assert module_error(lambda: _kernels.conductivities(**gas_arguments(**changes))) == expected


@pytest.mark.parametrize("threads", [1, 4])
def test_the_error_reported_is_the_first_a_serial_loop_meets(threads):
    # 40000 states, 4 ranges of 10000; temperatures 1 and 2 K missing from the table, met first in the
    # second range (state 12345) and then in the first (state 31000 lies in the fourth).
    T = np.full(40000, 300.0)
    T[31000], T[12345] = 1.0, 2.0
    arguments = gas_arguments(T=T, rho=np.full(T.size, 100.0), cv=cv_table(GAS5_NAMES, [300.0])[1],
                              cv_T=np.array([300.0]), threads=threads)
    with pytest.raises(ValueError, match="a state's temperature, 2 K, is not among cv_T"):
        _kernels.conductivities(**arguments)


# -- the interpreter lock and Ctrl-C ---------------------------------------------------------------
def long_arguments(states, threads, n=5):
    names, x = natural_gas(n)
    return dict(zip(["Tc", "Vc", "Zc", "omega", "M", "Tb"], lists_of(names)), T=np.broadcast_to(300.0, (states,)),
                rho=np.broadcast_to(5000.0, (states,)), x=np.array(x), phase_key=2, cv=polynomials(names),
                threads=threads)


@pytest.mark.parametrize("threads", [1, 2])
def test_another_python_thread_runs_during_the_loop(threads):
    counted = [0]
    running = threading.Event()
    done = threading.Event()

    def count():
        running.set()
        while not done.is_set():
            counted[0] += 1

    counter = threading.Thread(target=count)
    counter.start()
    running.wait()
    try:
        start = time.perf_counter()
        before = counted[0]
        _kernels.conductivities(**long_arguments(400_000, threads))  # long enough for the counter to run
        during, elapsed = counted[0] - before, time.perf_counter() - start
    finally:
        done.set()
        counter.join()
    # A held lock would let the counter run for one switch interval (5 ms) at most.
    assert elapsed > 0.05 and during > 10_000


INTERRUPTED = """
import os, signal, sys, threading, time
import numpy as np
from test_kernels import long_arguments
arguments = long_arguments(10_000_000, {threads}, n=20)   # minutes of work
signal.signal(signal.SIGINT, signal.default_int_handler)  # Ctrl-C as a terminal gives it, even where this
# interpreter was started with SIGINT ignored (a background job of a non-interactive shell)
threading.Timer(0.5, os.kill, (os.getpid(), signal.SIGINT)).start()
start = time.perf_counter()
try:
    __import__("conductivity_tools._kernels", fromlist=["_"]).conductivities(**arguments)
except KeyboardInterrupt:
    print(f"interrupted after {{time.perf_counter() - start:.3f}} s")
"""


@pytest.mark.parametrize("threads", [1, 4])
def test_ctrl_c_stops_a_long_loop_promptly(threads):
    here = os.path.dirname(os.path.abspath(__file__))
    script = textwrap.dedent(INTERRUPTED.format(threads=threads))
    env = dict(os.environ, PYTHONPATH=os.pathsep.join([os.path.dirname(here), here]))
    run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=120, env=env)
    assert run.returncode == 0, run.stderr
    assert run.stdout.startswith("interrupted after"), run.stdout + run.stderr
    assert float(run.stdout.split()[2]) < 2.5


def test_the_version_is_the_packages():
    from conductivity_tools import _version

    assert _kernels.__version__ == _version.__version__ == importlib.metadata.version("Conductivity")
