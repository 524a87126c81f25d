"""Gas mixtures of any number of components by corresponding states with methane."""
import itertools
import math

import pytest

from conductivity_tools.components import natural_gas
from helpers import R, build, same_bits
from validation import formulas
from validation.literature import ISOPENTANE, METHANE_CO2

METHANE_REFERENCE = [[190.4], [9.92e-5], [0.288], [0.011], [0.01604], [111.6]]


STATES = [  # (T, rho): reduced temperatures and volumes on every side of their bounds
    (300.0, 40.0), (370.8, 6289.3), (150.0, 20000.0), (1200.0, 100.0), (90.0, 1.0), (500.0, 15000.0),
]


@pytest.mark.parametrize("n", [1, 2, 3, 5, 8])
@pytest.mark.parametrize("T, rho", STATES)
def test_bits_equal_the_written_out_correlation(n, T, rho):
    names, x = natural_gas(n)
    obj, mixture = build(names=names)
    assert same_bits(obj.conductivity(T, rho, x, 2), mixture.dense_gas(T, rho, x))


def test_bits_equal_the_written_out_correlation_for_odd_fractions():
    names, _ = natural_gas(4)
    obj, mixture = build(names=names)
    for x in ([0.0, 1.0, 0.0, 0.0], [2.0, 0.5, 0.1, 0.3], [0.7, -0.1, 0.2, 0.2], [1e-300, 1.0, 1.0, 1.0]):
        assert same_bits(obj.conductivity(320.0, 500.0, x, 2), mixture.dense_gas(320.0, 500.0, x))


@pytest.mark.parametrize("T, rho", STATES[:3])
def test_renumbering_the_components_changes_only_rounding(T, rho):
    names, x = natural_gas(5)
    reference = build(names=names)[0].conductivity(T, rho, x, 2)
    for order in itertools.permutations(range(5)):
        obj, _ = build(names=[names[k] for k in order])
        value = obj.conductivity(T, rho, [x[k] for k in order], 2)
        assert value == pytest.approx(reference, rel=1e-13)


@pytest.mark.parametrize("k", [0.5, 2.0, 3.0])
def test_unnormalised_fractions_scale_as_the_mixing_rules_say(k):
    # Multiplying every fraction by k leaves f_x and T0, multiplies h_x, S_M, rho0 and the
    # internal part by k^2 and M_x by k^(-28/3), so F_lambda by k^(10/3).
    names, x = natural_gas(3)
    obj, mixture = build(names=names)
    T, rho, pairs = 350.0, 2000.0, list(itertools.product(range(3), repeat=2))

    def pair_mass(i, j):
        return mixture.M[i] if i == j else 2 * mixture.M[i] * mixture.M[j] / (mixture.M[i] + mixture.M[j])

    f_x = mixture.f_x(T, rho, x)
    h_x = sum(mixture.h_ij(i, j, T, rho) * x[i] * x[j] for i, j in pairs)
    S_M = sum(mixture.h_ij(i, j, T, rho) ** (-4 / 3) * math.sqrt(mixture.f_ij(T, rho, i, j)) * x[i] * x[j]
              / math.sqrt(pair_mass(i, j)) for i, j in pairs)
    M_x = f_x * S_M ** -2 * h_x ** (-8 / 3)
    F_lambda = math.sqrt(f_x * 0.01604 / M_x) / h_x ** (2 / 3)
    internal = sum(mixture.lambda_int(T, rho, i, j) * x[i] * x[j] for i, j in pairs)
    rho0 = 16.04 * h_x * rho / 1e6

    scaled = [k * v for v in x]
    assert mixture.f_x(T, rho, scaled) == pytest.approx(f_x, rel=1e-14)
    predicted = k ** (10 / 3) * F_lambda * formulas.lambda_ref(T / f_x, k * k * rho0) + k * k * internal
    assert obj.conductivity(T, rho, scaled, 2) == pytest.approx(predicted, rel=1e-12)


def test_reference_fluid_itself():
    # f = h = 1, so T0 = T, rho0 = 16.04 rho / 1e6 and F_lambda = 1 up to rounding.
    obj, mixture = build(lists=METHANE_REFERENCE, Cv=[27.0])
    for T, rho in [(150.0, 100.0), (300.0, 40.0), (400.0, 8000.0)]:
        expected = formulas.lambda_ref(T, 16.04 * rho / 1e6) + mixture.lambda_int(T, rho, 0, 0)
        assert obj.conductivity(T, rho, [1.0], 2) == pytest.approx(expected, rel=1e-14)


@pytest.mark.parametrize("lists, x", [
    ([[], [], [], [], [], []], []),
    (ISOPENTANE, [0.0]),
    (METHANE_CO2, [0.0, 0.0]),
], ids=["no-components", "zero-fraction", "all-zero-fractions"])
def test_empty_compositions_give_nan(lists, x):
    obj, _ = build(lists=lists)
    assert math.isnan(obj.conductivity(300.0, 1000.0, x, 2))


def test_nan_state_takes_this_path_and_gives_nan():
    obj, _ = build(lists=ISOPENTANE, Cv=[135.9])
    assert math.isnan(obj.conductivity(math.nan, 1000.0, [1.0], 2))
    assert math.isnan(obj.conductivity(373.15, math.nan, [1.0], 2))


def test_two_monatomic_gases_have_no_internal_part():
    # Helium and argon with Cv = 1.5 R: each pure internal term is 0, and so is their pair
    # mean (the harmonic mean would be 0/0 if formed blindly).
    cv = 1.5 * R
    obj, mixture = build(names=["helium", "argon"])
    obj.set_Cv([cv, cv])
    mixture.Cv = [cv, cv]
    x = [0.4, 0.6]
    assert mixture.lambda_int(300.0, 40.0, 0, 0) == mixture.lambda_int(300.0, 40.0, 1, 1) == 0.0
    value = obj.conductivity(300.0, 40.0, x, 2)
    assert math.isfinite(value) and value > 0.0
    assert same_bits(value, mixture.dense_gas(300.0, 40.0, x))
