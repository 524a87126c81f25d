"""The companion never answers a state its inputs or rules do not hold: each repro below and
its sound outcome (an error naming the rule or phase, a warning, or the value the physics
fixes), and the Peng-Robinson roots against numpy's roots of the same cubic and against thermo."""
import copy
import math
import os
import pickle
import subprocess
import sys
import threading
import warnings

import numpy as np
import pytest

import conductivity_tools.evaluate as evaluate_module
from conductivity_tools import Mixture, PhaseError, PhaseWarning, RangeWarning, ScopeWarning
from conductivity_tools.density import peng_robinson_density
from validation import peng_robinson as pr
from validation.formulas import R

ALKANES = ["n-hexane", "n-heptane", "n-octane"]


def caught(call):
    """(result or the exception raised, the warnings given) of a call."""
    with warnings.catch_warnings(record=True) as given:
        warnings.simplefilter("always")
        try:
            result = call()
        except Exception as error:  # noqa: BLE001  (the outcome is what the row checks)
            result = error
    return result, given


def messages(given, category):
    return [str(w.message) for w in given if issubclass(w.category, category)]


def coolprop():
    return pytest.importorskip("CoolProp.CoolProp")


# -- one state: each repro and its sound outcome -------------------------------------------------
def liquid_with_absent_components():
    mixture, alone = Mixture.from_names(ALKANES), Mixture.from_names(["n-octane"])
    value = mixture.conductivity(300.0, [0.0, 0.0, 1.0], p=1e5, phase="liquid")
    assert value == alone.conductivity(300.0, [1.0], p=1e5, phase="liquid")  # bit for bit


def liquid_with_three_present():
    error, _ = caught(lambda: Mixture.from_names(ALKANES).conductivity(300.0, [0.2, 0.3, 0.5], p=1e5,
                                                                       phase="liquid"))
    assert isinstance(error, ValueError) and "liquid rule" in str(error)


DILUTE_RHO = 1e-4  # mol/m3: (R rho) T = 0.25 Pa at 300 K, on the dilute side of 1 Pa
GASES = ["methane", "ethane", "nitrogen"]


def dilute_with_three_present():
    error, _ = caught(lambda: Mixture.from_names(GASES).conductivity(300.0, [0.5, 0.3, 0.2], rho=DILUTE_RHO))
    assert isinstance(error, ValueError) and "dilute-gas rule" in str(error)


def dilute_with_one_present():
    value = Mixture.from_names(GASES).conductivity(300.0, [0.0, 1.0, 0.0], rho=DILUTE_RHO)
    assert value == Mixture.from_names(["ethane"]).conductivity(300.0, [1.0], rho=DILUTE_RHO)


def propane_at_1000_bar():
    CP = coolprop()
    mixture = Mixture.from_names(["propane"])
    route, _ = caught(lambda: mixture.path(635.0, [1.0], p=1e8))
    reference = CP.PropsSI("Dmolar", "T", 635.0, "P", 1e8, "Propane")
    assert route.correlation == "dense gas" and route.rho > 0.0
    assert abs(route.rho / reference - 1.0) < 0.15


def helium_below_its_co_volume():
    mixture = Mixture.from_names(["helium"])
    found, given = caught(lambda: mixture.density(15.6, [1.0], p=2e7))
    critical_pressure = mixture.Zc[0] * R * mixture.Tc[0] / mixture.Vc[0]
    b = pr.OMEGA_B * R * mixture.Tc[0] / critical_pressure
    assert not isinstance(found, Exception) and found.rho < 1.0 / b
    _, given = caught(lambda: mixture.conductivity(15.6, [1.0], p=2e7))
    assert any("helium" in text for text in messages(given, ScopeWarning))


def co2_gas_above_its_saturation_pressure():
    _, given = caught(lambda: Mixture.from_names(["carbon dioxide"]).conductivity(285.0, [1.0], p=54e5))
    assert any("metastable" in text for text in messages(given, PhaseWarning))


def co2_gas_far_above_its_saturation_pressure():
    CP = coolprop()
    mixture = Mixture.from_names(["carbon dioxide"])
    T = 0.9 * mixture.Tc[0]
    p = 1.5 * CP.PropsSI("P", "T", T, "Q", 0.0, "CarbonDioxide")
    error, _ = caught(lambda: mixture.conductivity(T, [1.0], p=p))
    assert isinstance(error, PhaseError) and "liquid" in str(error)


def ethane_propane_gas_where_only_liquid_is():
    error, _ = caught(lambda: Mixture.from_names(["ethane", "propane"]).conductivity(250.0, [0.5, 0.5], p=1e7))
    assert isinstance(error, PhaseError) and "liquid" in str(error)


def benzene_gas_at_1_bar():
    _, given = caught(lambda: Mixture.from_names(["benzene"]).conductivity(300.0, [1.0], p=1e5))
    assert messages(given, PhaseWarning)


@pytest.mark.parametrize("source", ["coolprop", "table"])
@pytest.mark.parametrize("reduced_T", [1.0, 1.3])
def test_oxygen_density_and_conductivity_are_coolprops(reduced_T, source):
    # The table's Tc of oxygen (154.58 K) sits 19 mK below CoolProp's: at it, above p_c, the
    # fluid is supercritical for both.
    CP = coolprop()
    mixture = Mixture.from_coolprop(["Oxygen"]) if source == "coolprop" else Mixture.from_names(["oxygen"])
    T, p = reduced_T * mixture.Tc[0], 2e7
    state = CP.AbstractState("HEOS", "Oxygen")
    state.update(CP.PT_INPUTS, p, T)  # CoolProp's own phase, none imposed
    route, _ = caught(lambda: mixture.path(T, [1.0], p=p, eos="coolprop"))
    assert route.rho == state.rhomolar()
    value, _ = caught(lambda: mixture.conductivity(T, [1.0], p=p, eos="coolprop"))
    assert abs(value / state.conductivity() - 1.0) < 0.30


@pytest.mark.parametrize("fluid", ["Methane", "CarbonDioxide", "Nitrogen", "Propane"])
def test_coolprop_at_the_critical_temperature_above_the_critical_pressure(fluid):
    coolprop()
    mixture = Mixture.from_coolprop([fluid])
    value, _ = caught(lambda: mixture.conductivity(mixture.Tc[0], [1.0], p=1.2 * mixture.Zc[0] * R * mixture.Tc[0]
                                                   / mixture.Vc[0], eos="coolprop"))
    assert isinstance(value, float) and value > 0.0


def Cp_outside_its_range():
    for T in (3000.0, 2000.0):
        error, _ = caught(lambda T=T: Mixture.from_names(["methane", "ethane"]).conductivity(T, [0.5, 0.5], p=5e6))
        assert isinstance(error, ValueError) and "Cp" in str(error) and "from_coolprop" in str(error)


def Cp_extrapolated_warns_every_call():
    mixture = Mixture.from_names(["methane", "ethane"], extrapolate_Cp=True)

    def three_calls():
        for _ in range(3):
            mixture.conductivity(2000.0, [0.5, 0.5], p=5e6)

    _, given = caught(three_calls)
    assert len([text for text in messages(given, RangeWarning) if "Cp" in text]) == 3


def far_outside_states_are_never_silent():
    record = Mixture.from_names(["methane"])
    mixture = Mixture(names=["methane"], Tc=record.Tc, Vc=record.Vc, Zc=record.Zc, omega=record.omega, M=record.M,
                      Tb=record.Tb, Cp=[record.Cp_functions[0]])  # no Cp range: only the state's own checks
    for call in (lambda: mixture.conductivity(300.0, [1.0], p=1e12), lambda: mixture.conductivity(1.0, [1.0], rho=1.0)):
        result, given = caught(call)
        assert isinstance(result, Exception) or messages(given, RangeWarning)


def quantum_and_polar_components():
    _, given = caught(lambda: Mixture.from_names(["hydrogen", "helium", "water"]).conductivity(
        400.0, [0.3, 0.3, 0.4], p=1e5))
    scope = messages(given, ScopeWarning)
    for name in ("hydrogen", "helium", "water"):
        assert any(name in text and "accuracy map reads" in text for text in scope), name


def junk_Cv_on_the_model():
    mixture = Mixture.from_names(["methane", "ethane"])
    before = mixture.conductivity(300.0, [0.9, 0.1], p=5e6)
    mixture.model.set_Cv([1.0, 1e6])
    assert mixture.conductivity(300.0, [0.9, 0.1], p=5e6) == before


def mapping_composition():
    mixture = Mixture.from_names(["methane", "ethane"])
    by_list = mixture.conductivity(300.0, [0.9, 0.1], p=5e6)
    assert mixture.conductivity(300.0, {"methane": 0.9, "ethane": 0.1}, p=5e6) == by_list


def mass_composition():
    mixture = Mixture.from_names(["methane", "ethane"])
    x, M = [0.9, 0.1], mixture.M
    total = x[0] * M[0] + x[1] * M[1]
    w = [x[0] * M[0] / total, x[1] * M[1] / total]  # by hand, w_i = x_i M_i / sum x_j M_j
    by_list = mixture.conductivity(300.0, x, p=5e6)
    assert abs(mixture.conductivity(300.0, w, p=5e6, basis="mass") / by_list - 1.0) <= 1e-15


def path_names_its_region():
    methane = Mixture.from_names(["methane"])
    rho_c = 1.0 / methane.Vc[0]
    for T, rho, region in ((methane.Tc[0], rho_c, "near-critical"), (300.0, 1.5 * rho_c, "high-density")):
        route, _ = caught(lambda T=T, rho=rho: methane.path(T, [1.0], rho=rho))
        assert route.region == region
        assert math.isfinite(route.bias) and route.mean_abs > 0.0


STATES = [liquid_with_absent_components, liquid_with_three_present, dilute_with_three_present,
          dilute_with_one_present, propane_at_1000_bar, helium_below_its_co_volume,
          co2_gas_above_its_saturation_pressure, co2_gas_far_above_its_saturation_pressure,
          ethane_propane_gas_where_only_liquid_is, benzene_gas_at_1_bar, Cp_outside_its_range,
          Cp_extrapolated_warns_every_call, far_outside_states_are_never_silent, quantum_and_polar_components,
          junk_Cv_on_the_model, mapping_composition, mass_composition, path_names_its_region]


@pytest.mark.parametrize("case", STATES, ids=[case.__name__ for case in STATES])
def test_state(case):
    case()


# -- threads ------------------------------------------------------------------------------------
def test_threads_sharing_one_coolprop_mixture_give_the_single_thread_values():
    coolprop()
    mixture = Mixture.from_coolprop(["Methane", "Ethane"])
    compositions = ([0.9, 0.1], [0.6, 0.4])

    def value(x):
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            return mixture.conductivity(300.0, x, p=5e6, eos="coolprop")

    alone = [value(x) for x in compositions]
    wrong = []

    def run(x, expected):
        for _ in range(150):
            if value(x) != expected:
                wrong.append(x)

    interval = sys.getswitchinterval()
    sys.setswitchinterval(1e-5)
    try:
        threads = [threading.Thread(target=run, args=(x, v)) for x, v in zip(compositions, alone)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
    finally:
        sys.setswitchinterval(interval)
    assert not wrong


# -- a subclass ---------------------------------------------------------------------------------
class TaggedMixture(Mixture):
    """A user's subclass with an attribute of its own."""

    def __init__(self, names, tag):
        record = Mixture.from_names(names)
        super().__init__(names=record.names, Tc=record.Tc, Vc=record.Vc, Zc=record.Zc, omega=record.omega,
                         M=record.M, Tb=record.Tb, Cp=record.Cp_functions, Cp_range=record.Cp_range)
        self.tag = tag


@pytest.mark.parametrize("duplicate", [lambda m: pickle.loads(pickle.dumps(m)), copy.copy], ids=["pickle", "copy"])
def test_a_subclass_survives_pickle_and_copy(duplicate):
    mixture = TaggedMixture(["methane", "ethane"], tag="line 7")
    again = duplicate(mixture)
    assert type(again) is TaggedMixture and again.tag == "line 7"
    assert again.conductivity(300.0, [0.9, 0.1], p=5e6) == mixture.conductivity(300.0, [0.9, 0.1], p=5e6)


def test_a_subclass_in_workers_gives_the_serial_bits(monkeypatch):
    monkeypatch.setattr(evaluate_module, "STATES_PER_WORKER_AT_LEAST", {"rho": 1, "p": 1})
    mixture = TaggedMixture(["methane", "ethane"], tag="line 7")
    T = np.linspace(250.0, 400.0, 40)
    serial = mixture.evaluate(T, [0.9, 0.1], p=5e6)
    assert serial.tobytes() == mixture.evaluate(T, [0.9, 0.1], p=5e6, workers=2).tobytes()


# -- worker processes ---------------------------------------------------------------------------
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


# -- Peng-Robinson's roots ----------------------------------------------------------------------
PR_STATES = [  # (id, components, x, T in K, p in Pa, phase, how many physical roots)
    ("gas", ["methane"], [1.0], 300.0, 5e6, "gas", 1),
    ("liquid", ["n-octane"], [1.0], 300.0, 1e5, "liquid", None),
    ("three-root-gas", ["propane"], [1.0], 300.0, 5e5, "gas", 2),
    ("three-root-liquid", ["propane"], [1.0], 300.0, 5e5, "liquid", 2),
    ("supercritical", ["methane", "ethane"], [0.7, 0.3], 400.0, 2e7, "gas", 1),
    ("two-phase-mixture", ["methane", "propane"], [0.7, 0.3], 250.0, 2e6, "gas", None),
]


def pr_constants(names):
    m = Mixture.from_names(names)
    return m.Tc, m.Vc, m.Zc, m.omega


@pytest.mark.parametrize("names, x, T, p, phase, count", [row[1:] for row in PR_STATES],
                         ids=[row[0] for row in PR_STATES])
def test_peng_robinson_roots_are_those_of_the_cubic(names, x, T, p, phase, count):
    Tc, Vc, Zc, omega = pr_constants(names)
    params = pr.parameters(T, Tc, Vc, Zc, omega, None)
    a_mix, b_mix = pr.mixed(params, x)
    A, B = a_mix * p / (R * T) ** 2, b_mix * p / (R * T)
    found = pr.roots(A, B, a_mix / (b_mix * R * T))
    cubic = np.roots([1.0, -(1.0 - B), A - 3.0 * B * B - 2.0 * B, -(A * B - B * B - B ** 3)])
    physical = sorted(z.real for z in cubic if abs(z.imag) < 1e-9 and z.real > B)
    expected = [physical[0], physical[-1]] if len(physical) > 1 else physical
    assert found.Z == pytest.approx(expected, rel=1e-10)
    if count is not None:
        assert len(found.Z) == count
    with warnings.catch_warnings(record=True) as given:
        warnings.simplefilter("always")
        rho = peng_robinson_density(T, p, Tc, Vc, Zc, omega, x, phase)
    Z = expected[-1] if phase == "gas" else expected[0]
    assert rho == pytest.approx(p / (Z * R * T), rel=1e-10)
    if names == ["methane", "propane"]:
        assert any("two-phase envelope" in text for text in messages(given, PhaseWarning))
    # thermo's PRMIX takes the exact Omega_a = 0.4572355..., Omega_b = 0.0777960...; ours are the
    # 1976 paper's rounded 0.45724 and 0.07780, so the peer is handed those (its class constants
    # c1, c2 and their products) to solve the same equation.
    thermo = pytest.importorskip("thermo")

    class RoundedPR(thermo.PRMIX):
        c1, c2 = pr.OMEGA_A, pr.OMEGA_B
        c1R2, c2R = c1 * R * R, c2 * R  # thermo's precomputed products of them
        c1R2_c2R = c1R2 / c2R

    critical_pressure = [z * R * t / v for z, t, v in zip(Zc, Tc, Vc)]
    peer = RoundedPR(Tcs=Tc, Pcs=critical_pressure, omegas=omega, zs=x, T=T, P=p, kijs=[[0.0] * len(x) for _ in x])
    volumes = sorted(v for v in (getattr(peer, "V_l", None), getattr(peer, "V_g", None)) if v is not None)
    assert rho * (volumes[-1] if phase == "gas" else volumes[0]) == pytest.approx(1.0, rel=1e-10)


def test_warnings_reach_a_script_read_from_standard_input():
    # A script without a file (python -, a notebook cell) has no source lines to show.
    script = ("from conductivity_tools import Mixture\n"
              "Mixture.from_names(['benzene']).conductivity(300.0, [1.0], p=1e5)\n")
    run = subprocess.run([sys.executable, "-"], input=script, capture_output=True, text=True, timeout=120,
                         env=dict(os.environ, PYTHONPATH=os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
    assert run.returncode == 0 and "PhaseWarning: The gas at 300.0 K" in run.stderr, run.stderr
