"""Many states in worker processes and on Dask: the serial bits (of several workers, of threads in
each, of Cv tabulated in Python, of a subclass; of Dask's blocks and partitions on processes and
threads), Ctrl-C that returns and leaves no process, workers capped at the CPUs, a session's class
refused, and inputs that are not real numbers refused."""
import os
import subprocess
import sys
import threading
import warnings

import numpy as np
import pytest

import conductivity_tools.evaluate as evaluate_module
from conductivity_tools import Mixture, RangeWarning
from test_evaluate import NAMES, ROWS, X, table
from test_evaluate_loop import GAS3, PAIRS, tabulated
from test_mixture_state import TaggedMixture


def given_densities():
    T, rho = table()
    return T, X, {"rho": rho}


def first_densities():
    T, x, state = given_densities()
    return T[:200], x, {"rho": state["rho"][:200]}


def broadcast_rows():
    return np.array([250.0, 300.0, 320.0])[:, None, None], PAIRS, {"rho": np.array([1e-6, 20.0, 5e3])[:, None]}


def from_pressures():
    return np.linspace(250.0, 400.0, 40), [0.9, 0.1], {"p": 5e6}


WORKERS = [  # (id, mixture, states, workers, threads, progress reported, another thread running as they spawn)
    ("given-densities-2-workers", lambda: Mixture.from_names(NAMES), given_densities, 2, 1, False, False),
    ("given-densities-3-workers", lambda: Mixture.from_names(NAMES), given_densities, 3, 1, False, False),
    ("spawned-while-another-thread-runs", lambda: Mixture.from_names(NAMES), first_densities, 2, 1, False, True),
    ("rows-on-threads", lambda: Mixture.from_names(GAS3), broadcast_rows, 2, 2, True, False),
    ("rows-on-threads-Cv-tabulated", lambda: tabulated(Mixture.from_names(GAS3)), broadcast_rows, 2, 2, True, False),
    ("subclass-from-pressures", lambda: TaggedMixture(["methane", "ethane"], tag="line 7"), from_pressures, 2, 1,
     False, False),
]


# The bits are the test: the near-critical states' notes are held elsewhere.
@pytest.mark.filterwarnings("ignore::conductivity_tools.ScopeWarning")
@pytest.mark.parametrize("make, states, workers, threads, progress, other_thread", [row[1:] for row in WORKERS],
                         ids=[row[0] for row in WORKERS])
def test_workers_give_the_serial_bits(monkeypatch, make, states, workers, threads, progress, other_thread):
    monkeypatch.setattr(evaluate_module, "STATES_PER_WORKER_AT_LEAST", {"rho": 1, "p": 1})
    mixture = make()
    T, x, state = states()
    serial = mixture.evaluate(T, x, **state)
    done = []
    reported = {"progress": lambda count, total: done.append(count)} if progress else {}
    release = threading.Event()
    other = threading.Thread(target=release.wait)
    if other_thread:
        other.start()
    try:
        spread = mixture.evaluate(T, x, workers=workers, threads=threads, **state, **reported)
    finally:
        release.set()
        if other_thread:
            other.join()
    assert spread.shape == serial.shape and spread.tobytes() == serial.tobytes()
    if progress:
        assert done == sorted(set(done)) and done[-1] == serial.size


INTERRUPTED = r"""
import os, signal, sys, threading, time, multiprocessing
import numpy as np
from conductivity_tools import Mixture
import conductivity_tools.evaluate as ev

if __name__ == "__main__":
    ev.STATES_PER_WORKER_AT_LEAST = {"rho": 1, "p": 1}
    # five components: seconds of work over the table, whose ranges are as large as two components' are
    mixture = Mixture.from_names(["methane", "ethane", "propane", "nitrogen", "carbon dioxide"])
    seen = set()
    def record():
        while True:
            seen.update(p.pid for p in multiprocessing.active_children())
            time.sleep(0.05)
    threading.Thread(target=record, daemon=True).start()
    signal.signal(signal.SIGINT, signal.default_int_handler)  # Ctrl-C as a terminal gives it, even where this
    # interpreter was started with SIGINT ignored (a background job of a non-interactive shell)
    threading.Timer(1.0, os.kill, (os.getpid(), signal.SIGINT)).start()
    start = time.monotonic()
    try:
        mixture.evaluate(np.linspace(250.0, 400.0, 2_000_000), [0.8, 0.1, 0.05, 0.03, 0.02], p=5e6, workers=2)
        print("finished")
    except KeyboardInterrupt:
        elapsed = time.monotonic() - start
        time.sleep(0.2)
        alive = []
        for pid in seen:
            try:
                os.kill(pid, 0)
                alive.append(pid)
            except OSError:
                pass
        print("interrupted", round(elapsed, 2), len(seen), alive)
"""


def test_ctrl_c_during_workers_returns_promptly_and_leaves_no_child(tmp_path):
    script = tmp_path / "interrupted.py"
    script.write_text(INTERRUPTED)
    try:  # the whole interpreter must end too, not only the call
        done = subprocess.run([sys.executable, str(script)], capture_output=True, text=True, timeout=30)
    except subprocess.TimeoutExpired:
        pytest.fail("the interpreter did not exit within 30 s of an interrupted evaluate(workers=2)")
    words = done.stdout.split()
    assert words[:1] == ["interrupted"], done.stdout + done.stderr
    elapsed, seen, alive = float(words[1]), int(words[2]), " ".join(words[3:])
    assert elapsed < 3.0  # the interrupt comes at 1 s; the return is owed within about 2 s of it
    assert seen >= 1 and alive == "[]"


def test_workers_are_capped_at_the_cpus(monkeypatch):
    asked = []

    def in_workers(np_, mixture, states, how, workers):
        asked.append(workers)
        return evaluate_module._evaluate_flat(mixture, states, how)

    monkeypatch.setattr(evaluate_module, "STATES_PER_WORKER_AT_LEAST", {"rho": 1, "p": 1})
    monkeypatch.setattr(evaluate_module, "_in_workers", in_workers)
    mixture = Mixture.from_names(["methane", "ethane"])
    mixture.evaluate(np.full(1000, 300.0), [0.9, 0.1], p=5e6, workers=400)
    cpus = os.cpu_count() or 1
    assert asked == ([cpus] if cpus > 1 else [])  # one CPU: computed here, no pool


SESSION_CP_CLASS = """
from conductivity_tools import Mixture
class ConstantCp:
    def __call__(self, T):
        return 40.0
m = Mixture.from_names(["methane"])
mixture = Mixture(names=m.names, Tc=m.Tc, Vc=m.Vc, Zc=m.Zc, omega=m.omega, M=m.M, Tb=m.Tb, Cp=[ConstantCp()])
try:
    mixture.evaluate([300.0] * 50000, [1.0], p=1e5, workers=2)
except TypeError as error:
    print("TypeError", error)
"""


def test_a_session_class_with_workers_is_a_type_error():
    done = subprocess.run([sys.executable, "-c", SESSION_CP_CLASS], capture_output=True, text=True, timeout=60)
    assert done.stdout.startswith("TypeError"), done.stdout + done.stderr


@pytest.mark.parametrize("T", [np.array([300.0 + 0j]), np.ma.masked_array([300.0, 310.0], mask=[0, 1]), "10",
                               {300.0, 310.0}], ids=["complex", "masked", "string", "set"])
def test_evaluate_refuses_inputs_that_are_not_real_numbers(T):
    with pytest.raises(TypeError):
        Mixture.from_names(["methane"]).evaluate(T, [1.0], p=1e5)


# -- Dask -----------------------------------------------------------------------------------------
DASK_ARRAYS = [  # (id, names, T and rho, x, chunks of T and of rho, threads of each block, Dask's configuration)
    ("processes-chunks-apart", NAMES, table, X, 250, 300, 1, {"scheduler": "processes", "num_workers": 2}),
    ("threads-in-blocks", GAS3, lambda: (np.repeat(np.linspace(250.0, 400.0, 20), 30),
                                         np.tile(np.geomspace(1e-3, 9e3, 30), 20)),
     [0.8, 0.15, 0.05], 170, 170, 2, {"scheduler": "threads"}),
]


@pytest.mark.parametrize("names, states, x, T_chunks, rho_chunks, threads, config", [row[1:] for row in DASK_ARRAYS],
                         ids=[row[0] for row in DASK_ARRAYS])
def test_dask_array_blocks_give_evaluates_bits(names, states, x, T_chunks, rho_chunks, threads, config):
    da = pytest.importorskip("dask.array")
    import dask

    from conductivity_tools.dask import evaluate_array

    mixture = Mixture.from_names(names)
    T, rho = states()
    lazy = evaluate_array(mixture, da.from_array(T, chunks=T_chunks), x, rho=da.from_array(rho, chunks=rho_chunks),
                          threads=threads)
    with dask.config.set(**config):
        values = lazy.compute()
    assert values.tobytes() == mixture.evaluate(T, x, rho=rho).tobytes()


def rows_by_density():
    """1200 states at given densities, each row's fractions in the components' columns."""
    T, rho = table()
    rows = ROWS[np.arange(T.size) % len(ROWS)]
    return T, {"rho": rho}, rows


def pairs_by_pressure():
    T = np.linspace(250.0, 400.0, 30)
    return T, {"p": np.full(30, 5e6)}, np.tile([0.9, 0.1], (30, 1))


DASK_FRAMES = [  # (id, names, states, x given or None (the columns read), partitions or None (a pandas frame))
    ("columns-read-by-partition", NAMES, rows_by_density, None, 4),
    ("one-composition-given", NAMES, rows_by_density, X, 3),
    ("pandas-frame-pressures", ["methane", "ethane"], pairs_by_pressure, None, None),
]


@pytest.mark.filterwarnings("ignore::conductivity_tools.ScopeWarning")  # the near-critical states' notes
@pytest.mark.parametrize("names, states, x, partitions", [row[1:] for row in DASK_FRAMES],
                         ids=[row[0] for row in DASK_FRAMES])
def test_dask_frames_give_evaluates_bits(names, states, x, partitions):
    pandas = pytest.importorskip("pandas")
    dd = pytest.importorskip("dask.dataframe")
    from conductivity_tools.dask import evaluate_dataframe

    mixture = Mixture.from_names(names)
    T, state, rows = states()
    (column, given), = state.items()
    frame = pandas.DataFrame({"T": T, column: given, **{name: rows[:, i] for i, name in enumerate(names)}})
    found = frame if partitions is None else dd.from_pandas(frame, npartitions=partitions)
    with warnings.catch_warnings():
        warnings.simplefilter("error", RangeWarning)  # none of these states is outside the method's range
        series = evaluate_dataframe(mixture, found, **{column: column}, x=x).compute()
    assert series.name == "conductivity" and series.index.equals(frame.index)
    expected = mixture.evaluate(T, rows if x is None else x, **{column: given})
    assert series.to_numpy().tobytes() == expected.tobytes()
