"""Liquid mixtures: Sato-Riedel pure liquids combined by the Filippov rule on mass fractions."""
import math

import pytest

from helpers import build, same_bits
from validation import literature

# One row of constants per component (Tc, Vc, Zc, omega, M, Tb), from the published cases.
METHANOL, BENZENE = (list(row) for row in zip(*literature.METHANOL_BENZENE))
(CCL4,) = (list(row) for row in zip(*literature.CCL4))
TOLUENE = [591.75, 3.16e-4, 0.264, 0.264, 0.092141, 383.79]


def mixture(*rows):
    return build(lists=[list(column) for column in zip(*rows)])


def pure(row, T):
    return mixture(row)[0].conductivity(T, 1.0, [1.0], 1)


def test_filippov_mixes_mass_fractions():
    # The textbook rule on mass fractions with the library's own pure-liquid values.
    T = 273.15
    low, high = pure(BENZENE, T), pure(METHANOL, T)
    w_methanol = 0.5 * 0.032042 / (0.5 * 0.032042 + 0.5 * 0.078114)
    w_benzene = 1.0 - w_methanol
    filippov = w_benzene * low + w_methanol * high - 0.72 * w_benzene * w_methanol * (high - low)
    value = mixture(METHANOL, BENZENE)[0].conductivity(T, 1.0, [0.5, 0.5], 1)
    assert value == pytest.approx(filippov, rel=1e-12)
    assert abs(value / 0.195 - 1.0) > 0.15  # mole fractions treated as mass fractions give 0.195


@pytest.mark.parametrize("T", [200.0, 273.15, 300.0, 350.0])
@pytest.mark.parametrize("x", [[0.5, 0.5], [0.1, 0.9], [0.9, 0.1], [1.0, 0.0], [0.3, 0.3]])
def test_swapping_the_components_gives_the_same_bits(T, x):
    forward = mixture(METHANOL, BENZENE)[0].conductivity(T, 1.0, x, 1)
    backward = mixture(BENZENE, METHANOL)[0].conductivity(T, 1.0, x[::-1], 1)
    assert same_bits(forward, backward)


def test_correction_term_never_raises_the_value():
    obj, _ = mixture(METHANOL, BENZENE)
    for x0 in [0.0, 0.1, 0.3, 0.5, 0.7, 0.9, 1.0]:
        x = [x0, 1.0 - x0]
        w0 = x0 * 0.032042 / (x0 * 0.032042 + x[1] * 0.078114)
        linear = w0 * pure(METHANOL, 280.0) + (1.0 - w0) * pure(BENZENE, 280.0)
        assert obj.conductivity(280.0, 1.0, x, 1) <= linear * (1.0 + 1e-15)


def test_equal_pure_values_give_the_mass_weighted_mean():
    # The same liquid twice: no correction, and mass fractions weight equal values.
    obj, _ = mixture(BENZENE, BENZENE)
    assert obj.conductivity(300.0, 1.0, [0.2, 0.6], 1) == pytest.approx(pure(BENZENE, 300.0), rel=1e-15)


def test_density_does_not_matter():
    obj, _ = mixture(METHANOL, BENZENE)
    values = {obj.conductivity(300.0, rho, [0.4, 0.6], 1) for rho in [0.0, 1e-9, 1.0, 1e4, 1e30]}
    assert len(values) == 1


def test_further_components_enter_only_through_the_mass_sum():
    obj, formulas = mixture(METHANOL, BENZENE, TOLUENE)
    x = [0.25, 0.25, 0.5]
    value = obj.conductivity(300.0, 1.0, x, 1)
    assert value == formulas.liquid(300.0, x)
    assert value < mixture(METHANOL, BENZENE)[0].conductivity(300.0, 1.0, x[:2], 1)
    other_third = mixture(METHANOL, BENZENE, CCL4)[0]
    heavier = [0.25, 0.25, 0.5 * 0.092141 / 0.153823]  # same mass of the third liquid
    assert other_third.conductivity(300.0, 1.0, heavier, 1) == pytest.approx(value, rel=1e-14)


@pytest.mark.parametrize("x0", [1.0, 0.5, 7.0])
def test_one_component_is_its_own_sato_riedel_value(x0):
    obj, formulas = mixture(CCL4)
    assert obj.conductivity(293.0, 1.0, [x0], 1) == formulas.sato_riedel(293.0, 0)


@pytest.mark.parametrize("T", [513.0, 600.0])
def test_above_a_critical_temperature_the_result_is_nan(T):
    assert math.isnan(mixture(METHANOL, BENZENE)[0].conductivity(T, 1.0, [0.5, 0.5], 1))


def test_all_zero_fractions_give_nan():
    assert math.isnan(mixture(METHANOL, BENZENE)[0].conductivity(300.0, 1.0, [0.0, 0.0], 1))


@pytest.mark.parametrize("rows", [(METHANOL, BENZENE), (BENZENE, CCL4), (CCL4, METHANOL, TOLUENE)])
@pytest.mark.parametrize("T", [150.0, 250.0, 298.15, 337.0, 500.0])
@pytest.mark.parametrize("x", [[0.5, 0.5, 0.0], [0.05, 0.95, 0.2], [0.8, 0.3, 0.1], [2.0, -1.0, 0.0]])
def test_bits_equal_the_written_out_correlation(rows, T, x):
    obj, formulas = mixture(*rows)
    x = x[:len(rows)]
    assert same_bits(obj.conductivity(T, 1.0, x, 1), formulas.liquid(T, x))
