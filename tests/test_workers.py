"""Many states in worker processes: the serial bits for a subclass, Ctrl-C that returns and leaves
no process, workers capped at the CPUs, a session's class refused, inputs that are not real
numbers refused, and Dask on a pandas frame."""
import os
import subprocess
import sys

import numpy as np
import pytest

import conductivity_tools.evaluate as evaluate_module
from conductivity_tools import Mixture
from test_mixture_state import TaggedMixture


def test_a_subclass_in_workers_gives_the_serial_bits(monkeypatch):
    monkeypatch.setattr(evaluate_module, "STATES_PER_WORKER_AT_LEAST", {"rho": 1, "p": 1})
    mixture = TaggedMixture(["methane", "ethane"], tag="line 7")
    T = np.linspace(250.0, 400.0, 40)
    serial = mixture.evaluate(T, [0.9, 0.1], p=5e6)
    assert serial.tobytes() == mixture.evaluate(T, [0.9, 0.1], p=5e6, workers=2).tobytes()


INTERRUPTED = r"""
import os, signal, sys, threading, time, multiprocessing
import numpy as np
from conductivity_tools import Mixture
import conductivity_tools.evaluate as ev

if __name__ == "__main__":
    ev.STATES_PER_WORKER_AT_LEAST = {"rho": 1, "p": 1}
    mixture = Mixture.from_names(["methane", "ethane"])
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
        mixture.evaluate(np.linspace(250.0, 400.0, 2_000_000), [0.9, 0.1], p=5e6, workers=2)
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


def test_dask_on_a_pandas_frame_gives_evaluates_bits():
    pandas = pytest.importorskip("pandas")
    pytest.importorskip("dask.dataframe")
    from conductivity_tools.dask import evaluate_dataframe

    mixture = Mixture.from_names(["methane", "ethane"])
    frame = pandas.DataFrame({"T": np.linspace(250.0, 400.0, 30), "p": np.full(30, 5e6), "methane": 0.9,
                              "ethane": 0.1})
    values = evaluate_dataframe(mixture, frame, p="p").compute().to_numpy()
    expected = mixture.evaluate(frame["T"].to_numpy(), [0.9, 0.1], p=frame["p"].to_numpy())
    assert values.tobytes() == expected.tobytes()
