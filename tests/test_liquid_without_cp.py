"""A liquid needs no ideal-gas Cp: the liquid rule (Sato-Riedel with the Filippov rule) takes none,
so a liquid state answers where a component's Cp range does not reach, or where it has no Cp at all,
on every path (the compiled one-state call, the Python path, a table); a gas there is refused."""
import math
import warnings

import numpy as np
import pytest

from conductivity_tools import Mixture, RangeWarning, ScopeWarning
from conductivity_tools.heat_capacity import PolingCp
from conductivity_tools.state import NO_CV


def record_of(mixture, Cp=None, Cp_range=None):
    """The mixture's constants with other Cp functions and ranges."""
    return dict(names=mixture.names, Tc=mixture.Tc, Vc=mixture.Vc, Zc=mixture.Zc, omega=mixture.omega, M=mixture.M,
                Tb=mixture.Tb, cas=mixture.cas, Cp=Cp or mixture.Cp_functions,
                Cp_range=Cp_range if Cp_range is not None else mixture.Cp_range)


class RaisingCp:
    """A Cp function that fails below its range, as a fitted one may."""

    def __init__(self, low):
        self.low = low

    def __call__(self, T):
        if T < self.low:
            raise AssertionError(f"Cp called at {T} K, below its range")
        return 4.0 * 8.314462618


def sato_riedel(T, Tc, Tb, M):
    """Sato-Riedel's pure-liquid conductivity, W/(m K) (Reid, Prausnitz and Poling, 4th ed., eq. 10-9.3)."""
    return 1.11 / math.sqrt(M * 1000.0) * (3 + 20 * (1 - T / Tc) ** (2 / 3)) / (3 + 20 * (1 - Tb / Tc) ** (2 / 3))


# Liquid states below the Cp correlation's lowest temperature: ethylene glycol's TRC form holds from
# 298 K, n-butane's polynomial from 200 K (the compiled one-state call takes it).
BELOW_RANGE = [("ethylene glycol", 293.15, 1.5e5), ("n-butane", 191.0, 1e5), ("n-butane", 150.0, 1e5)]


@pytest.mark.parametrize("name, T, p", BELOW_RANGE)
def test_a_liquid_below_its_Cp_range_answers_and_a_gas_there_is_refused(name, T, p):
    mixture = Mixture.from_names([name])
    low, _ = mixture.Cp_range[0]
    assert T < low
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # a liquefied gas's scope note
        warnings.simplefilter("error", RangeWarning)  # no Cp note either: none is used
        value = mixture.conductivity(T, [1.0], p=p, phase="liquid")
        by_path = mixture.path(T, [1.0], p=p, phase="liquid")
        table = mixture.evaluate([T, T, low + 5.0], [1.0], p=p, phase="liquid")
    assert value == pytest.approx(sato_riedel(T, mixture.Tc[0], mixture.Tb[0], mixture.M[0]), rel=1e-12)
    assert by_path.correlation == "liquid"
    if type(mixture.Cp_functions[0]) is PolingCp:  # the compiled call found its Cv itself, and the gas's not
        assert not mixture._one_state.conductivity(T, p, [1.0], 1)[5] & NO_CV
        assert mixture._one_state.conductivity(T, p, [1.0], 2)[5] & NO_CV
    assert table[0] == value and table[1] == value
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", ScopeWarning)  # a liquefied gas's scope note
        assert mixture.conductivity(T, [1.0], rho=by_path.rho, phase="liquid") == value
    with pytest.raises(ValueError, match="outside the range over which the ideal-gas Cp holds"):
        mixture.conductivity(T, [1.0], rho=1.0)
    with pytest.raises(ValueError, match="outside the range over which the ideal-gas Cp holds"):
        mixture.evaluate([T], [1.0], rho=1.0)


def test_a_liquid_value_is_the_same_bits_whatever_the_Cp_and_its_range():
    table = Mixture.from_names(["ethylene glycol", "n-butane"])
    x, T = [0.3, 0.7], 295.0
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", ScopeWarning)  # n-butane's, a liquefied gas
        reference = table.conductivity(T, x, p=2e6, phase="liquid")
    others = [Mixture(**record_of(table, Cp=[RaisingCp(400.0), RaisingCp(400.0)], Cp_range=[(400.0, 900.0)] * 2)),
              Mixture(**record_of(table, Cp=[lambda T: 0.0, lambda T: math.nan], Cp_range=[None, None])),  # no Cp
              Mixture(**record_of(table), extrapolate_Cp=True)]
    for other in others:
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            warnings.simplefilter("error", RangeWarning)
            assert other.conductivity(T, x, p=2e6, phase="liquid") == reference
            assert other.evaluate(np.full(3, T), x, p=2e6, phase="liquid").tolist() == [reference] * 3
    with pytest.raises(ValueError, match="outside the range"):  # the same record's gas still needs its Cp
        others[0].conductivity(T, x, p=1e4)
    with pytest.raises(ValueError, match="no ideal gas has less than 2.5 R"):
        others[1].conductivity(T, x, p=1e4)


def test_liquid_hydrogen_below_its_Cp_range_answers_with_its_scope_note():
    hydrogen = Mixture.from_names(["hydrogen"])  # the polynomial holds from 50 K
    with pytest.warns(Warning):
        values = [hydrogen.conductivity(T, [1.0], p=1e5, phase="liquid", accept_poor=True) for T in (19.0, 21.0, 23.0)]
    assert all(math.isfinite(value) and value > 0.0 for value in values)
    with pytest.raises(ValueError, match="hydrogen \\(50.0 to 1000.0 K\\)"):
        hydrogen.conductivity(21.0, [1.0], rho=1.0)
