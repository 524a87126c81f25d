"""A state is never answered in silence where the method's range or scope ends: Cp outside its
range, states far outside, components the method is not for, the region named by path(), and
the warnings reaching a script without a file."""
import math
import os
import subprocess
import sys

import pytest

from conductivity_tools import Mixture, RangeWarning, ScopeWarning
from helpers import caught, messages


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


def path_names_its_region():
    methane = Mixture.from_names(["methane"])
    rho_c = 1.0 / methane.Vc[0]
    for T, rho, region in ((methane.Tc[0], rho_c, "near-critical"), (300.0, 1.5 * rho_c, "high-density")):
        route, _ = caught(lambda T=T, rho=rho: methane.path(T, [1.0], rho=rho))
        assert route.region == region
        assert math.isfinite(route.bias) and route.mean_abs > 0.0


CASES = [Cp_outside_its_range, Cp_extrapolated_warns_every_call, far_outside_states_are_never_silent,
         quantum_and_polar_components, path_names_its_region]


@pytest.mark.parametrize("case", CASES, ids=[case.__name__ for case in CASES])
def test_case(case):
    case()


def test_warnings_reach_a_script_read_from_standard_input():
    # A script without a file (python -, a notebook cell) has no source lines to show.
    script = ("from conductivity_tools import Mixture\n"
              "Mixture.from_names(['benzene']).conductivity(300.0, [1.0], p=1e5)\n")
    run = subprocess.run([sys.executable, "-"], input=script, capture_output=True, text=True, timeout=120,
                         env=dict(os.environ, PYTHONPATH=os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
    assert run.returncode == 0 and "PhaseWarning: The gas at 300.0 K" in run.stderr, run.stderr
