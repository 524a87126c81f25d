"""Mixture.conductivity(T, x, p=...) and (T, x, rho=...) through the compiled one-state call against the Python
path of the same record: the same bits, the same warnings (category and text) and the same errors on every state
of a grid that reaches every check - fractions, Cp ranges, metastable and two-phase densities, liquids above Tc,
liquefied gases, monatomic mixtures, components the method is not for, near-critical states, pressures past
Peng-Robinson's range, two-component rules with a third component present, dilute and dense given densities - and
the compiled call answering only where the Python path has nothing to say."""
import copy
import itertools
import math
import warnings

import pytest

from conductivity_tools import Mixture, limits, scope
from conductivity_tools import state as state_facts
from conductivity_tools._kernels import COMPONENT_FACTS, STATE_FACTS
from conductivity_tools.components import natural_gas
from conductivity_tools.constants import R
from conductivity_tools.heat_capacity import PolingCp


def outcome(mixture, T, x, phase, **state):
    """(value as hex, or the error's type and text; the warnings as (category, text)) at the state given by p=
    or rho=."""
    with warnings.catch_warnings(record=True) as given:
        warnings.simplefilter("always")
        try:
            result = mixture.conductivity(T, x, phase=phase, **state)
            result = result.hex() if isinstance(result, float) else result
        except Exception as error:  # every error the Python path raises, compared as it is
            result = (type(error), str(error))
    return result, [(w.category, str(w.message)) for w in given]


def python_path(mixture):
    """A copy of the record that always takes the Python path (its steps one by one, the facts of each state
    from the compiled facts)."""
    twin = copy.copy(mixture)
    twin._one_state_conductivity = twin._one_state_at_density = None
    return twin


RECORDS = [  # (id, mixture, compositions, temperatures in K, pressures in Pa)
    ("methane-ethane", lambda: Mixture.from_names(["methane", "ethane"]), [[0.9, 0.1], [1.0, 0.0], [0.3, 0.7]],
     [150.0, 200.0, 300.0, 370.0, 800.0, 1300.0], [1e3, 1e5, 5e6, 2e7, 2e8]),
    ("methane-CO2 with kij", lambda: Mixture.from_names(["methane", "carbon dioxide"], kij=[[0, 0.09], [0.09, 0]]),
     [[0.755, 0.245], [0.5, 0.5]], [190.0, 250.0, 300.4, 370.8], [1e5, 4.6e6, 7.4e6, 174.8e5]),
    ("methanol-benzene", lambda: Mixture.from_names(["methanol", "benzene"]), [[0.5, 0.5], [0.0, 1.0]],
     [100.0, 273.15, 400.0, 540.0], [1e3, 101325.0, 5e6]),
    ("benzene-argon", lambda: Mixture.from_names(["benzene", "argon"]), [[0.5, 0.5], [0.05, 0.95]],
     [350.0, 500.0], [1e3, 101325.0, 3e6]),
    ("with hydrogen", lambda: Mixture.from_names(["methane", "hydrogen"]), [[0.9, 0.1], [1.0, 0.0]],
     [300.0], [101325.0, 5e6]),
    ("three components", lambda: Mixture.from_names(["methane", "ethane", "propane"]),
     [[0.8, 0.15, 0.05], [0.5, 0.0, 0.5], [1 / 3, 1 / 3, 1 / 3]], [150.0, 300.0, 450.0], [1e-3, 1e5, 5e6]),
    ("extrapolated Cp", lambda: Mixture.from_names(["methane", "n-butane"], extrapolate_Cp=True),
     [[0.9, 0.1]], [30.0, 300.0, 2000.0], [1e5]),
    ("natural gas of 20", lambda: Mixture.from_names(natural_gas(20)[0]), [natural_gas(20)[1]],
     [300.0, 400.0, 700.0], [1e5, 3e6]),
    ("liquefied gases", lambda: Mixture.from_names(["propane", "n-butane"]), [[0.5, 0.5]], [200.0, 250.0],
     [1e5, 2e6]),
    ("Cp from a function", lambda: Mixture(names=["methane"], Tc=[190.56], Vc=[9.86e-5], Zc=[0.286],
                                           omega=[0.011], M=[0.016043], Tb=[111.66], Cp=[lambda T: 35.7]),
     [[1.0]], [300.0], [5e6]),
    ("near-critical methane", lambda: Mixture.from_names(["methane", "ethane"]), [[1.0, 0.0]], [190.0, 195.0],
     [4.6e6]),
    ("helium refused from 250 K", lambda: Mixture.from_names(["helium", "nitrogen"]),
     [[0.5, 0.5], [0.25, 0.75], [1.0, 0.0]], [200.0, 300.0], [1e5]),
    ("refused liquids", lambda: Mixture.from_names(["ammonia", "water"]), [[0.5, 0.5], [0.0, 1.0]], [250.0, 300.0],
     [1e6]),
    ("Cp below 2.5 R above 100 K", lambda: Mixture(names=["methane"], Tc=[190.56], Vc=[9.86e-5], Zc=[0.286],
                                                   omega=[0.011], M=[0.016043], Tb=[111.66],
                                                   Cp=[PolingCp((3.0, -0.005, 0.0, 0.0, 0.0))]),
     [[1.0]], [50.0, 300.0], [1e5]),
]
# Molar densities, mol/m3, at which every record is also called: dilute (R rho T below 1 Pa), gas, about
# methane's critical density, liquid, and one so far past any liquid that the dense rule has no finite value.
DENSITIES = [0.0, 1e-4, 1.0, 2000.0, 10000.0, 30000.0, 1e30]
BAD_INPUTS = [  # (T, x, state) the Python path refuses or converts
    (-1.0, [0.9, 0.1], {"p": 1e5}), (300.0, [0.9, 0.1], {"p": -1e5}), (300.0, [0.9, 0.2], {"p": 1e5}),
    (300.0, [90.0, 10.0], {"p": 1e5}), (300.0, [0.9, math.nan], {"p": 1e5}), (300, [0.9, 0.1], {"p": 100000}),
    (300.0, (0.9, 0.1), {"p": 1e5}), (300.0, [0.9], {"p": 1e5}), (True, [0.9, 0.1], {"p": 1e5}),
    (300.0, {"methane": 0.9, "ethane": 0.1}, {"p": 1e5}), (math.inf, [0.9, 0.1], {"p": 1e5}),
    (300.0, [0.9, 0.1], {"rho": -1.0}), (300.0, [0.9, 0.1], {"rho": math.nan}), (300.0, [0.9, 0.1], {"rho": 2000}),
    (300.0, [0.9, 0.1], {"rho": True}), (300.0, [0.9, 0.1], {"rho": "2000"}), (300.0, [0.9, 0.1], {"rho": 10**400}),
    (-1.0, [0.9, 0.1], {"rho": 2000.0}), (300.0, [0.9, 0.2], {"rho": 2000.0}), (300.0, [0.9, 0.1], {"rho": math.inf}),
    (300.0, [0.9, 0.1], {"p": 1e5, "rho": 2000.0}), (300.0, [0.9, 0.1], {}),
    # past the limits the companion takes, or where the rule has no finite value
    (1e300, [0.9, 0.1], {"p": 1e5}), (300.0, [0.9, 0.1], {"p": 1e300}), (5e-324, [0.9, 0.1], {"p": 5e-324}),
    (1e-300, [0.9, 0.1], {"rho": 1.0}), (300.0, [0.9, 0.1], {"rho": 1e30}), (300.0, [True, False], {"rho": 1.0}),
    (300.0, [0.9, 0.1], {"rho": 38000.0}), (300.0, [0.9, 0.1], {"rho": 39000.0}),  # 3.9 and 4.0 times rho_c
]


def states(pressures):
    """The states of a record's grid: each pressure, then each of DENSITIES."""
    return [{"p": p} for p in pressures] + [{"rho": rho} for rho in DENSITIES]


@pytest.mark.parametrize("make, compositions, temperatures, pressures", [row[1:] for row in RECORDS],
                         ids=[row[0] for row in RECORDS])
def test_the_compiled_call_is_the_python_path(make, compositions, temperatures, pressures):
    mixture = make()
    reference = python_path(mixture)
    for x, T, state, phase in itertools.product(compositions, temperatures, states(pressures), ("gas", "liquid")):
        assert outcome(mixture, T, x, phase, **state) == outcome(reference, T, x, phase, **state), (x, T, state, phase)


def test_the_compiled_call_answers_alone_only_where_the_python_path_is_silent():
    """A bare float (the answer with nothing remarkable about the state) only where the Python path says
    nothing; where it has a word, the call hands on its facts (a tuple), and the value in them, where the facts
    leave it to the call, is the Python path's."""
    answered, remarkable, left = {"p": 0, "rho": 0}, 0, 0
    for _, make, compositions, temperatures, pressures in RECORDS:
        mixture = make()
        for x, T, state, phase in itertools.product(compositions, temperatures, states(pressures), ("gas", "liquid")):
            result, given = outcome(python_path(mixture), T, x, phase, **state)
            silent = isinstance(result, str) and not given
            call = mixture._one_state.conductivity if "p" in state else mixture._one_state.conductivity_at_density
            value = call(T, state.get("p", state.get("rho")), x, 2 if phase == "gas" else 1)
            assert not isinstance(value, float) or (silent and value.hex() == result), (x, T, state, phase, given)
            if isinstance(value, tuple):
                remarkable += 1
                if value[5] & STATE_FACTS["answer_left_to_python"]:
                    left += 1
                elif value[5] & STATE_FACTS["refused"]:  # the map's refusal: an error on both paths, by default
                    assert result[0].__name__ == "RefusedError", (x, T, state, phase)
                else:
                    assert isinstance(result, str) and value[0].hex() == result, (x, T, state, phase)
            answered[next(iter(state))] += isinstance(value, float)
    assert answered["p"] > 50 and answered["rho"] > 50 and remarkable > 50 and left > 20


def facts_by_hand(mixture, T, rho, x, key, Cv, p, low_pressure):
    """The facts of a state transcribed from their definitions (limits and the record's constants), in plain
    Python: (state flags, region, correlation, component flags)."""
    state, component = STATE_FACTS, COMPONENT_FACTS
    flags, components, refused = state["low_pressure_rule"] if low_pressure else 0, [], 0.0
    not_for = monatomic = 0.0
    for xi, Tc, Tb, Cvi, cas, name in zip(x, mixture.Tc, mixture.Tb, Cv, mixture.cas, mixture.names):
        own = 0
        if xi > 0.0:
            own = component["present"]
            own |= component["not_for"] if scope.not_for(cas, name) else 0
            own |= component["monatomic"] if abs(Cvi / R - limits.MONATOMIC_CV) < limits.MONATOMIC_CV_TOLERANCE else 0
            own |= component["too_cold"] if T < limits.LOWEST_REDUCED_T * Tc else 0
            own |= component["too_hot"] if T > limits.HIGHEST_REDUCED_T * Tc else 0
            own |= component["above_Tc"] if T > Tc else 0
            own |= component["boils_below_limit"] if Tb < limits.LIQUEFIED_GAS_TB else 0
            refusal = scope.refusal(cas, name, "liquid" if key == 1 else "gas")
            if refusal is not None and (key == 1 or T >= refusal.T_from):
                own |= component["refused"]
                refused += xi
            not_for += xi if own & component["not_for"] else 0.0
            monatomic += xi if own & component["monatomic"] else 0.0
            for fact in ("too_cold", "too_hot"):
                flags |= state[fact] if own & component[fact] else 0
            if key == 1:
                flags |= state["liquid_above_Tc"] if own & component["above_Tc"] else 0
                flags |= state["liquefied_gas"] if own & component["boils_below_limit"] else 0
        components.append(own)
    if not_for > 0.0 and not_for >= limits.TRACE_FRACTION:
        flags |= state["not_for"]
    if monatomic > 0.0 and monatomic >= limits.MONATOMIC_NOTE_FRACTION:
        flags |= state["monatomic"]
    if refused > 0.0 and refused >= limits.REFUSED_FRACTION:
        flags |= state["refused"]
    Tc_mix = Vc_mix = 0.0
    for xi, Tc, Vc in zip(x, mixture.Tc, mixture.Vc):
        Tc_mix += xi * Tc
        Vc_mix += xi * Vc
    reduced_T, reduced_rho = T / Tc_mix, rho * Vc_mix
    if key == 1:
        region = "liquid, Tr<0.8" if reduced_T < limits.LIQUID_TR_SPLIT else "liquid, Tr>=0.8"
    elif (limits.NEAR_CRITICAL_T[0] <= reduced_T <= limits.NEAR_CRITICAL_T[1]
          and limits.NEAR_CRITICAL_RHO[0] <= reduced_rho <= limits.NEAR_CRITICAL_RHO[1]):
        region = "near-critical"
        flags |= state["near_critical"]
    elif (limits.NEAR_CRITICAL_BAND_T[0] <= reduced_T <= limits.NEAR_CRITICAL_BAND_T[1]
          and reduced_rho >= limits.NEAR_CRITICAL_BAND_RHO):
        region = "near-critical band"
        flags |= state["near_critical_band"]
    else:
        region = ("low-density" if reduced_rho < limits.LOW_DENSITY_LIMIT
                  else "moderate-density" if reduced_rho <= limits.HIGH_DENSITY_LIMIT else "high-density")
    if p is not None and p > limits.PENG_ROBINSON_PRESSURE_LIMIT:
        flags |= state["above_pressure_limit"]
    correlation = ("liquid" if key == 1 else "dilute gas" if low_pressure or (R * rho) * T < limits.DILUTE_LIMIT
                   else "dense gas")
    if correlation == "dense gas" and reduced_rho > limits.HIGHEST_REDUCED_DENSITY:
        flags |= state["past_any_liquid"]
    return flags, region, correlation, bytes(components)


@pytest.mark.parametrize("make, compositions, temperatures, pressures", [row[1:] for row in RECORDS],
                         ids=[row[0] for row in RECORDS])
def test_the_compiled_facts_are_their_definitions(make, compositions, temperatures, pressures):
    """The facts every word is made of, held to a transcription of their definitions over the grid (with the
    low-pressure rule too), at the densities and Cv of the Python path."""
    mixture = make()
    checked = 0
    for x, T, state, phase in itertools.product(compositions, temperatures, states(pressures), ("gas", "liquid")):
        try:
            with warnings.catch_warnings():
                warnings.simplefilter("ignore")
                found = python_path(mixture)._state(T, x, state.get("p"), state.get("rho"), phase, "peng-robinson",
                                                    "mole", "corresponding-states")
                Cv = mixture.Cv(T)
        except ValueError:
            continue
        for low_pressure in (False, True):
            key = 2 if phase == "gas" else 1
            compiled = mixture._one_state.facts(T, found.rho, found.x, key, Cv, found.pressure, low_pressure)
            codes = state_facts.of_codes(*compiled)
            assert tuple(codes) == facts_by_hand(mixture, T, found.rho, found.x, key, Cv, found.pressure,
                                                 low_pressure), (x, T, state, phase, low_pressure)
            checked += 1
    assert checked > 10


def test_the_grid_reaches_every_fact():
    """Every fact the compiled call reports is met somewhere on the grid, so that the words made of it are held
    equal on both paths by the grid above (a new fact needs a row that reaches it)."""
    seen = 0
    for _, make, compositions, temperatures, pressures in RECORDS:
        mixture = make()
        for x, T, state, phase in itertools.product(compositions, temperatures, states(pressures), ("gas", "liquid")):
            call = mixture._one_state.conductivity if "p" in state else mixture._one_state.conductivity_at_density
            value = call(T, state.get("p", state.get("rho")), x, 2 if phase == "gas" else 1)
            if isinstance(value, tuple):
                seen |= value[5]
    # The call asks for the low-pressure rule only through facts(); the model raises only for arguments (phase
    # key, lengths) the call refuses before.
    unseen = [name for name, flag in STATE_FACTS.items()
              if name not in ("answer_left_to_python", "low_pressure_rule", "model_error") and not seen & flag]
    assert not unseen


@pytest.mark.parametrize("T, x, state", BAD_INPUTS)
def test_bad_or_unusual_inputs_go_the_python_way(T, x, state):
    mixture = Mixture.from_names(["methane", "ethane"])
    assert outcome(mixture, T, x, "gas", **state) == outcome(python_path(mixture), T, x, "gas", **state)


def test_the_quick_start_numbers():
    """The README's values (computed by the Python path before the compiled call existed)."""
    gas = Mixture.from_names(["methane", "carbon dioxide"])
    assert gas.conductivity(370.8, [0.755, 0.245], p=174.8e5) == 0.0551836018040591
    natural = Mixture.from_names(["methane", "ethane"])
    assert natural.conductivity(300.0, [0.9, 0.1], p=5e6) == 0.03949622599725998
    assert natural.path(300.0, [0.9, 0.1], p=5e6).rho == 2280.5369660860774


def test_a_record_that_the_compiled_call_cannot_stand_for_goes_the_python_way():
    class OwnDensity(Mixture):
        def _density(self, T, x, p, phase, eos):
            return super()._density(T, x, p, phase, eos)._replace(rho=1000.0)

    names = ["methane", "ethane"]
    own = OwnDensity.from_names(names)
    assert own._one_state_conductivity is None
    assert own.conductivity(300.0, [0.9, 0.1], p=5e6) == own.conductivity(300.0, [0.9, 0.1], rho=1000.0)
    function_cp = Mixture.from_names(names)
    assert function_cp._one_state_conductivity is not None
    cp = function_cp.Cp_functions[0]
    with pytest.raises(AttributeError):
        cp.coefficients = (1.0, 0.0, 0.0, 0.0, 0.0)  # the record's Cp is read-only, as its constants are
    assert isinstance(cp, PolingCp)
