"""Mixture.evaluate on the compiled loop: the bits of a loop over Mixture.conductivity (and of the
bare module at the same density and Cv) on one thread or several, across chunk boundaries, for
every rule and both sources of Cv; progress reported; the interpreter lock released; Ctrl-C."""
import os
import re
import subprocess
import sys
import textwrap
import threading
import time

import numpy as np
import pytest

import Conductivity
from conductivity_tools import Mixture, table_loop
from conductivity_tools.heat_capacity import PolingCp
from helpers import R, looped

GAS3 = ["methane", "ethane", "nitrogen"]
GAS5 = ["methane", "ethane", "propane", "nitrogen", "carbon dioxide"]
X5 = [0.85, 0.07, 0.03, 0.03, 0.02]
ROWS5 = np.array([[1.0, 0, 0, 0, 0], X5, [0.5, 0.2, 0.1, 0.1, 0.1], [0.2, 0.2, 0.2, 0.2, 0.2]])


class ShiftedCp:
    """A Cp function the compiled polynomials cannot stand for (so Cv is tabulated in Python)."""

    def __init__(self, coefficients):
        self.polynomial = PolingCp(coefficients)

    def __call__(self, T):
        return self.polynomial(T) + 1.0


def tabulated(mixture):
    return Mixture(names=mixture.names, Tc=mixture.Tc, Vc=mixture.Vc, Zc=mixture.Zc, omega=mixture.omega,
                   M=mixture.M, Tb=mixture.Tb, Cp=[ShiftedCp(f.coefficients) for f in mixture.Cp_functions])


RNG = np.random.default_rng(11)
# Rows of three components with one, two and three present; the dilute states (rho 1e-6 mol/m3)
# among them must have at most two present.
PAIRS = np.array([[1.0, 0.0, 0.0], [0.0, 0.4, 0.6], [0.3, 0.0, 0.7], [0.5, 0.5, 0.0]])
MIXED = np.array([[0.2, 0.3, 0.5], [0.0, 0.4, 0.6], [0.9, 0.1, 0.0]])
TABLES = [  # (id, names, T, x, state): each with several distinct temperatures
    ("dense-broadcast", GAS3, np.array([[250.0], [300.0], [350.0]]), [0.8, 0.15, 0.05],
     dict(rho=np.geomspace(10.0, 9000.0, 23))),
    ("dilute-and-dense-grouped", GAS3, np.array([300.0, 320.0, 300.0]), PAIRS[:, None, :],
     dict(rho=np.array([[1e-6], [5.0], [1e-7], [2e3]]))),
    ("dense-rows-three-present", GAS3, RNG.choice([280.0, 300.0, 330.0], size=(5, 1)), MIXED,
     dict(rho=np.array([[100.0, 3000.0, 8000.0]]))),
    ("liquid-pairs", ["n-hexane", "n-heptane", "n-octane"], np.array([[280.0], [300.0], [320.0]]),
     np.array([[0.0, 0.4, 0.6], [0.7, 0.3, 0.0], [0.0, 0.0, 1.0]]), dict(rho=0.0, phase="liquid")),
    ("low-pressure-rule-binary", ["methane", "ethane"], np.linspace(250.0, 400.0, 7)[:, None], [0.6, 0.4],
     dict(rho=np.array([1e-3, 0.1, 2.0]), gas_rule="low-pressure")),
    ("low-pressure-rule-pairs", GAS3, np.array([260.0, 300.0]), PAIRS[:, None, :],
     dict(rho=0.5, gas_rule="low-pressure")),
    ("mass-fraction-rows", GAS3, np.array([[290.0], [310.0]]), MIXED, dict(rho=np.array([5.0, 50.0, 4000.0]),
                                                                         basis="mass")),
    ("pressures", GAS3, np.array([260.0, 300.0, 260.0, 400.0]), [0.8, 0.15, 0.05], dict(p=np.array([[1e5], [5e6]]))),
    # a five-component gas: one x for every state, a row per state, pure rows, a liquid, no states
    ("gas5-scalar-T-vector-rho", GAS5, 300.0, X5, dict(rho=np.geomspace(1e-3, 2e4, 9))),
    ("gas5-column-T-row-rho", GAS5, np.array([[250.0], [300.0], [250.0]]), X5, dict(rho=[10.0, 5000.0, 1e-3])),
    ("gas5-row-of-x-per-state", GAS5, np.array([300.0, 350.0, 300.0, 400.0]), ROWS5,
     dict(rho=[1.0, 2000.0, 8000.0, 1e-3])),
    ("gas5-dilute-pure-rows", GAS5, np.array([300.0, 350.0]), ROWS5[:1], dict(rho=[1e-5, 1e-6])),
    ("gas5-x-rows-broadcast-on-T", GAS5, np.array([[280.0], [320.0]]), ROWS5, dict(rho=3000.0)),
    ("gas5-pressures", GAS5, np.array([260.0, 300.0, 260.0]), X5, dict(p=[[1e5], [5e6]])),
    ("gas5-liquid", GAS5, np.array([150.0, 170.0]), [0.6, 0.4, 0, 0, 0], dict(p=1e6, phase="liquid")),
    ("gas5-empty", GAS5, np.array([]), X5, dict(rho=[])),
]


@pytest.fixture
def small_chunks(monkeypatch):
    """Chunks of 5 states per thread: tables of a few dozen states cross many chunk boundaries."""
    monkeypatch.setattr(table_loop, "STATES_PER_CHUNK", 5)


# The bits are the test: the notes of the near-critical and liquid states are held elsewhere.
@pytest.mark.filterwarnings("ignore::conductivity_tools.ScopeWarning", "ignore::conductivity_tools.PhaseWarning")
@pytest.mark.parametrize("cv", ["polynomials", "table"])
@pytest.mark.parametrize("names, T, x, state", [row[1:] for row in TABLES], ids=[row[0] for row in TABLES])
def test_evaluate_is_the_loop_on_any_threads(small_chunks, names, T, x, state, cv):
    mixture = Mixture.from_names(names)
    if cv == "table":
        mixture = tabulated(mixture)
    expected = looped(mixture, T, x, **state)
    for threads in (1, 3):
        got = mixture.evaluate(T, x, threads=threads, **state)
        assert got.shape == expected.shape and got.tobytes() == expected.tobytes(), threads


def test_evaluate_is_the_bare_module_at_the_same_density_and_cv():
    mixture = Mixture.from_names(["methane", "ethane", "propane", "nitrogen", "carbon dioxide"])
    x = [0.85, 0.07, 0.03, 0.03, 0.02]
    T = np.repeat(np.linspace(250.0, 450.0, 30), 40)
    rho = np.tile(np.geomspace(20.0, 1.5e4, 40), 30)
    model = Conductivity.cpp_Conductivity(mixture.Tc, mixture.Vc, mixture.Zc, mixture.omega, mixture.M, mixture.Tb)
    expected = []
    for T_i, rho_i in zip(T.tolist(), rho.tolist()):
        model.set_Cv([cp - R for cp in mixture.Cp(T_i)])
        expected.append(model.conductivity(T_i, rho_i, x, 2))
    assert mixture.evaluate(T, x, rho=rho, threads=4).tobytes() == np.array(expected).tobytes()


def test_more_than_two_present_on_a_two_component_rule_names_the_first_such_state(small_chunks):
    mixture = Mixture.from_names(GAS3)
    rho = np.full(40, 1e-6)
    x = np.tile([0.5, 0.5, 0.0], (40, 1))
    x[[31, 17]] = [0.2, 0.3, 0.5]
    with pytest.raises(ValueError, match=r"^state 17: the dilute-gas rule .* combines two components, and this state "
                                         r"has 3 present \(methane, ethane, nitrogen\)"):
        mixture.evaluate(300.0, x, rho=rho, threads=2)


def dipping():
    """A three-component gas whose Cp/R = 2 + 1e-4 (T - 300 K)^2 dips below 2.5 around 300 K only."""
    gas = Mixture.from_names(GAS3)
    return Mixture(names=gas.names, Tc=gas.Tc, Vc=gas.Vc, Zc=gas.Zc, omega=gas.omega, M=gas.M, Tb=gas.Tb,
                   Cp=[PolingCp([11.0, -0.06, 1e-4, 0.0, 0.0])] * 3)


def test_a_cp_below_the_floor_between_fine_ends_fails_as_one_call_at_its_lowest_temperature():
    mixture = dipping()
    with pytest.raises(ValueError) as one_call:
        mixture.conductivity(299.0, [0.8, 0.15, 0.05], rho=100.0)
    with pytest.raises(ValueError) as table:
        mixture.evaluate(np.array([400.0, 300.0, 299.0, 200.0]), [0.8, 0.15, 0.05], rho=100.0)
    assert str(table.value) == str(one_call.value)
    assert mixture.evaluate(np.array([200.0, 400.0]), [0.8, 0.15, 0.05], rho=100.0).shape == (2,)  # no state dips


@pytest.mark.parametrize("threads", [0, 2.0, True, 1025])
def test_threads_out_of_range_are_refused(threads):
    with pytest.raises(ValueError, match="threads must be a whole number from 1 to 1024"):
        Mixture.from_names(GAS3).evaluate(300.0, [0.8, 0.15, 0.05], rho=100.0, threads=threads)


# -- progress ---------------------------------------------------------------------------------------
@pytest.mark.parametrize("threads", [1, 2])
def test_progress_counts_rise_to_the_total(small_chunks, threads):
    seen = []
    T = np.linspace(250.0, 350.0, 53)
    Mixture.from_names(GAS3).evaluate(T, [0.8, 0.15, 0.05], rho=100.0, threads=threads,
                                      progress=lambda done, total: seen.append((done, total)))
    done = [d for d, _ in seen]
    assert {total for _, total in seen} == {53} and done[-1] == 53
    assert done == sorted(set(done)) and len(done) == -(-53 // (5 * threads))


def test_progress_bar_counts_the_states(small_chunks, capsys):
    pytest.importorskip("tqdm")
    Mixture.from_names(GAS3).evaluate(np.linspace(250.0, 350.0, 53), [0.8, 0.15, 0.05], rho=100.0, progress=True)
    assert re.search(r"100%.* 53(\.0)?/53(\.0)? ", capsys.readouterr().err)


def test_progress_bar_without_tqdm_is_a_clear_import_error(monkeypatch):
    monkeypatch.setitem(sys.modules, "tqdm", None)  # import tqdm fails as when it is not installed
    with pytest.raises(ImportError, match="progress=True draws a tqdm bar, and tqdm is not installed"):
        Mixture.from_names(GAS3).evaluate(300.0, [0.8, 0.15, 0.05], rho=100.0, progress=True)


def test_progress_that_is_no_callable_is_refused():
    with pytest.raises(TypeError, match="progress must be None, True"):
        Mixture.from_names(GAS3).evaluate(300.0, [0.8, 0.15, 0.05], rho=100.0, progress="yes")


# -- the interpreter lock and Ctrl-C ------------------------------------------------------------------
def test_another_thread_runs_during_a_long_evaluate():
    counted, done = [0], threading.Event()

    def count():
        while not done.is_set():
            counted[0] += 1

    counter = threading.Thread(target=count)
    counter.start()
    try:
        start = time.perf_counter()
        Mixture.from_names(GAS3).evaluate(np.full(400_000, 300.0), [0.8, 0.15, 0.05], rho=5000.0, threads=2)
        elapsed = time.perf_counter() - start
    finally:
        done.set()
        counter.join()
    # A held lock lets the counter run one switch interval (5 ms) per chunk at most.
    assert elapsed > 0.05 and counted[0] > 100_000


INTERRUPTED = """
import os, signal, threading, time
import numpy as np
from conductivity_tools import Mixture
from conductivity_tools.components import natural_gas
names, x = natural_gas(20)
mixture = Mixture.from_names(names)
signal.signal(signal.SIGINT, signal.default_int_handler)  # Ctrl-C as a terminal gives it, even where this
# interpreter was started with SIGINT ignored (a background job of a non-interactive shell)
threading.Timer(0.5, os.kill, (os.getpid(), signal.SIGINT)).start()
start = time.perf_counter()
try:
    mixture.evaluate(np.full(30_000_000, 300.0), x, rho=5000.0, threads=4)   # minutes of work
except KeyboardInterrupt:
    print(f"interrupted after {time.perf_counter() - start:.3f} s")
"""


def test_ctrl_c_stops_a_long_threaded_evaluate_promptly():
    run = subprocess.run([sys.executable, "-c", textwrap.dedent(INTERRUPTED)], capture_output=True, text=True,
                         timeout=120, cwd=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    assert run.stdout.startswith("interrupted after"), run.stdout + run.stderr
    assert float(run.stdout.split()[2]) < 3.0
