"""The two-component rules take only the components present: absent ones change nothing, and more
than two present is an error naming the rule."""
import pytest

from conductivity_tools import Mixture
from helpers import caught

ALKANES = ["n-hexane", "n-heptane", "n-octane"]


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


CASES = [liquid_with_absent_components, liquid_with_three_present, dilute_with_three_present, dilute_with_one_present]


@pytest.mark.parametrize("case", CASES, ids=[case.__name__ for case in CASES])
def test_case(case):
    case()
