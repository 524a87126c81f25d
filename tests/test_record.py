"""Building a mixture, storing heat capacities, and the errors for lists that are too short."""
import math

import pytest

import Conductivity
from helpers import build
from validation.literature import METHANE_CO2 as TWO

cls = Conductivity.cpp_Conductivity
NAMES = ["Tc", "Vc", "Zc", "omega", "M", "Tb"]
GAS = (370.8, 6289.3, [0.755, 0.245], 2)
LIQUID = (180.0, 1.0, [0.755, 0.245], 1)


@pytest.mark.parametrize("position", range(1, 6), ids=NAMES[1:])
def test_constructor_refuses_a_list_shorter_than_Tc(position):
    lists = [list(values) for values in TWO]
    lists[position] = lists[position][:1]
    with pytest.raises(ValueError) as error:
        cls(*lists)
    assert str(error.value) == f"{NAMES[position]} holds 1 value, but Tc holds 2 (one per component)."


def test_constructor_accepts_longer_lists_and_uses_Tc_for_the_count():
    longer = [values + [1.0] for values in TWO[1:]]
    obj = cls(TWO[0], *longer)
    reference = cls(*TWO)
    obj.set_Cv([30.78, 31.73])
    reference.set_Cv([30.78, 31.73])
    assert obj.conductivity(*GAS) == reference.conductivity(*GAS)
    with pytest.raises(ValueError, match="x holds 1 mole fraction, but the mixture has 2 components."):
        obj.conductivity(370.8, 6289.3, [1.0], 2)


def test_empty_mixture():
    obj = cls([], [], [], [], [], [])
    assert obj.set_Cv([]) is None and obj.set_Cv([1.0, 2.0]) is None
    for key in (1, 2):
        assert math.isnan(obj.conductivity(300.0, 1000.0, [], key))
        assert math.isnan(obj.conductivity(300.0, 1e-6, [0.3], key))


@pytest.mark.parametrize("setter", ["set_Cv", "set_dCvdT"])
@pytest.mark.parametrize("values, count", [([], "0 values"), ([30.0], "1 value")])
def test_setters_refuse_short_lists_and_keep_the_record(setter, values, count):
    obj = cls(*TWO)
    obj.set_Cv([30.78, 31.73])
    before = obj.conductivity(*GAS)
    with pytest.raises(ValueError) as error:
        getattr(obj, setter)(values)
    assert str(error.value) == f"{setter} received {count}, but the mixture has 2 components."
    assert obj.conductivity(*GAS) == before


def test_set_Cv_takes_the_first_ncomps_values_and_replaces_earlier_ones():
    obj, _ = build(lists=TWO)
    obj.set_Cv([1.0, 2.0])
    obj.set_Cv([30.78, 31.73, 99.0])
    reference, _ = build(lists=TWO, Cv=[30.78, 31.73])
    assert obj.conductivity(*GAS) == reference.conductivity(*GAS)


def test_heat_capacity_reaches_the_gas_result_and_its_derivative_does_not():
    obj = cls(*TWO)
    without_cv = obj.conductivity(*GAS)
    obj.set_dCvdT([5.0, 7.0])
    assert obj.conductivity(*GAS) == without_cv
    obj.set_Cv([30.78, 31.73])
    assert obj.conductivity(*GAS) > without_cv  # Cv = 0 makes the internal part negative


@pytest.mark.parametrize("args", [GAS, LIQUID, (370.8, 1e-6, [0.755, 0.245], 2)], ids=["dense", "liquid", "dilute"])
@pytest.mark.parametrize("x, count", [([], "0 mole fractions"), ([0.5], "1 mole fraction")])
def test_conductivity_refuses_short_fractions(args, x, count):
    obj = cls(*TWO)
    T, rho, _, key = args
    with pytest.raises(ValueError) as error:
        obj.conductivity(T, rho, x, key)
    assert str(error.value) == f"x holds {count}, but the mixture has 2 components."


def test_phase_key_is_checked_before_the_fractions():
    with pytest.raises(ValueError, match="^Bad phase key!$"):
        cls(*TWO).conductivity(300.0, 1000.0, [], 5)


def test_longer_fractions_are_accepted_and_the_extra_values_ignored():
    obj, _ = build(lists=TWO, Cv=[30.78, 31.73])
    T, rho, x, key = GAS
    assert obj.conductivity(T, rho, x + [0.9], key) == obj.conductivity(T, rho, x, key)


def test_equal_inputs_give_equal_bits_across_calls_and_objects():
    first, _ = build(lists=TWO, Cv=[30.78, 31.73])
    second, _ = build(lists=TWO, Cv=[30.78, 31.73])
    values = {first.conductivity(*GAS), first.conductivity(*GAS), second.conductivity(*GAS)}
    assert len(values) == 1
