"""The density from a pressure: the phase asked for, its root checked, metastable and two-phase
states named, a phase that has no density refused; the roots against numpy's roots of the same
cubic and against thermo's PRMIX, and CoolProp's own phase on its route."""
import warnings

import numpy as np
import pytest

from conductivity_tools import Mixture, PhaseError, PhaseWarning, ScopeWarning
from conductivity_tools.density import peng_robinson_density
from helpers import caught, coolprop, messages
from validation import peng_robinson as pr
from validation.formulas import R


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


CASES = [propane_at_1000_bar, helium_below_its_co_volume, co2_gas_above_its_saturation_pressure,
         co2_gas_far_above_its_saturation_pressure, ethane_propane_gas_where_only_liquid_is, benzene_gas_at_1_bar]


@pytest.mark.parametrize("case", CASES, ids=[case.__name__ for case in CASES])
def test_case(case):
    case()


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
