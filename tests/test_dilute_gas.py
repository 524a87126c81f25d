"""Nearly ideal gases below 1 Pa: Wassiljewa mixing with Mason-Saxena coefficients, and the
switch between the dilute and the dense gas paths."""
import math

import pytest

from helpers import R, build, same_bits
from validation.literature import BENZENE_ARGON, ISOPENTANE, METHANE_CO2

DILUTE = 1e-4  # mol/m3, about 3e-4 Pa


def swapped(lists):
    return [values[::-1] for values in lists]


@pytest.mark.parametrize("T", [200.0, 373.75, 800.0])
@pytest.mark.parametrize("rho", [0.0, 1e-6, DILUTE])
@pytest.mark.parametrize("x", [[0.25, 0.75], [0.5, 0.5], [3.0, 1.0], [0.9, 0.0]])
def test_bits_equal_the_written_out_correlation(T, rho, x):
    obj, mixture = build(lists=BENZENE_ARGON, Cv=[96.2, 12.5])
    assert same_bits(obj.conductivity(T, rho, x, 2), mixture.dilute_gas(T, rho, x))


@pytest.mark.parametrize("x", [[0.25, 0.75], [1.0, 0.0], [0.0, 1.0], [0.6, 0.2]])
def test_exchanging_the_components_gives_the_same_bits(x):
    forward, _ = build(lists=BENZENE_ARGON, Cv=[96.2, 12.5])
    backward, _ = build(lists=swapped(BENZENE_ARGON), Cv=[12.5, 96.2])
    assert same_bits(forward.conductivity(373.75, DILUTE, x, 2), backward.conductivity(373.75, DILUTE, x[::-1], 2))


def test_pure_compositions_give_the_pure_dilute_values_exactly():
    obj, mixture = build(lists=BENZENE_ARGON, Cv=[96.2, 12.5])
    assert obj.conductivity(373.75, DILUTE, [1.0, 0.0], 2) == mixture.lambda_dilute(373.75, DILUTE, 0)
    assert obj.conductivity(373.75, DILUTE, [0.0, 1.0], 2) == mixture.lambda_dilute(373.75, DILUTE, 1)


def test_equal_critical_constants_and_masses_give_unit_coefficients():
    # Same Tc, Pc (through Zc R Tc / Vc) and M, different shape: A01 = A10 = 1.
    lists = [[400.0, 400.0], [2.0e-4, 2.0e-4], [0.27, 0.27], [0.1, 0.3], [0.05, 0.05], [250.0, 260.0]]
    obj, mixture = build(lists=lists, Cv=[60.0, 40.0])
    x = [0.3, 0.5]
    l0, l1 = mixture.lambda_dilute(350.0, DILUTE, 0), mixture.lambda_dilute(350.0, DILUTE, 1)
    assert l0 != l1
    assert obj.conductivity(350.0, DILUTE, x, 2) == x[0] * l0 / (x[0] + x[1]) + x[1] * l1 / (x[0] + x[1])


def test_fractions_need_not_add_to_one():
    obj, _ = build(lists=BENZENE_ARGON, Cv=[96.2, 12.5])
    reference = obj.conductivity(373.75, DILUTE, [0.25, 0.75], 2)
    for factor in (0.01, 4.0, 1e6):
        value = obj.conductivity(373.75, DILUTE, [0.25 * factor, 0.75 * factor], 2)
        assert value == pytest.approx(reference, rel=1e-14)


def test_components_after_the_second_have_no_effect():
    carbon_dioxide = [304.12, 9.407e-05, 0.274, 0.225, 0.04401, 194.7]
    three = [values + [extra] for values, extra in zip(BENZENE_ARGON, carbon_dioxide)]
    obj3, _ = build(lists=three, Cv=[96.2, 12.5, 28.8])
    obj2, _ = build(lists=BENZENE_ARGON, Cv=[96.2, 12.5])
    for third in (0.0, 0.5, 100.0):
        two = obj2.conductivity(373.75, DILUTE, [0.25, 0.75], 2)
        assert obj3.conductivity(373.75, DILUTE, [0.25, 0.75, third], 2) == two


def test_one_component_is_its_own_dilute_gas_and_none_is_nan():
    obj, mixture = build(lists=ISOPENTANE, Cv=[135.9])
    for x0 in (1.0, 0.4):
        assert obj.conductivity(373.15, DILUTE, [x0], 2) == mixture.lambda_dilute(373.15, DILUTE, 0)
    empty, _ = build(lists=[[], [], [], [], [], []])
    assert math.isnan(empty.conductivity(373.15, DILUTE, [], 2))


@pytest.mark.parametrize("args", [(0.0, DILUTE, [0.5, 0.5]), (373.75, DILUTE, [0.0, 0.0])],
                         ids=["zero-temperature", "zero-fractions"])
def test_degenerate_states_give_nan(args):
    obj, _ = build(lists=BENZENE_ARGON, Cv=[96.2, 12.5])
    assert math.isnan(obj.conductivity(*args, 2))


# -- the switch at an ideal-gas pressure of 1 Pa ---------------------------------------------------

SWITCH_CASES = [
    # (constants, Cv, T, x)
    (ISOPENTANE, [135.9], 373.15, [1.0]),
    (METHANE_CO2, [30.78, 31.73], 370.8, [0.755, 0.245]),
]


def transcribed_switch(mixture, T, below, above, x):
    """(dilute value below 1 Pa, dense value above it) from the written-out correlations."""
    dilute = mixture.dilute_gas(T, below, x) if len(x) == 2 else mixture.lambda_dilute(T, below, 0)
    return dilute, mixture.dense_gas(T, above, x)


@pytest.mark.parametrize("lists, Cv, T, x", SWITCH_CASES, ids=["one-component", "two-components"])
def test_each_side_of_one_pascal_takes_its_own_path(lists, Cv, T, x):
    obj, mixture = build(lists=lists, Cv=Cv)
    rho_switch = 1.0 / (R * T)
    below, above = rho_switch * (1 - 1e-12), rho_switch * (1 + 1e-12)
    assert (R * below) * T < 1.0 <= (R * above) * T
    dilute, dense = transcribed_switch(mixture, T, below, above, x)
    assert obj.conductivity(T, below, x, 2) == dilute
    assert obj.conductivity(T, above, x, 2) == dense
    # The step is the two transcriptions' difference; both estimate the same nearly ideal gas,
    # the dilute side a little higher (translational factor 1994 against the reference's 1944).
    measured_step = obj.conductivity(T, below, x, 2) / obj.conductivity(T, above, x, 2) - 1.0
    assert measured_step == dilute / dense - 1.0
    assert 0.0 < measured_step < 0.15


def test_exactly_one_pascal_is_dense_and_zero_density_is_dilute():
    obj, mixture = build(lists=ISOPENTANE, Cv=[135.9])
    T = 373.15
    rho = 1.0 / (R * T)
    assert (R * rho) * T == 1.0
    assert obj.conductivity(T, rho, [1.0], 2) == mixture.dense_gas(T, rho, [1.0])
    assert obj.conductivity(T, 0.0, [1.0], 2) == mixture.lambda_dilute(T, 0.0, 0)


@pytest.mark.parametrize("lists, Cv, T, x", SWITCH_CASES, ids=["one-component", "two-components"])
def test_the_companion_names_the_path_the_module_takes(lists, Cv, T, x):
    """The companion's choice of gas rule (rules.correlation, which the words of a state and of a table
    read) is the path the module takes, on each side of the switch and on it."""
    from conductivity_tools import rules

    obj, mixture = build(lists=lists, Cv=Cv)
    rho_switch = 1.0 / (R * T)
    for rho in (1e-6, rho_switch * (1 - 1e-12), rho_switch, rho_switch * (1 + 1e-12), 10.0):
        dilute, dense = transcribed_switch(mixture, T, rho, rho, x)
        value = obj.conductivity(T, rho, x, 2)
        assert value in (dilute, dense) and dilute != dense
        assert rules.correlation(2, rho, T, False) == ("dilute gas" if value == dilute else "dense gas"), rho
        assert rules.correlation(2, rho, T, True) == "dilute gas" and rules.correlation(1, rho, T, False) == "liquid"
