"""The companion's types as a user's type checker reads them: a typed user file, checked by mypy
--strict and by pyright in strict mode against the INSTALLED package, accepts every composition
and option the companion takes at run time and flags, on its line, the slips it refuses (a phase
or an equation of state misspelt, one name where a list of names belongs, fractions as text);
the record's fields and a table's result are concrete types, not Any. pyright's verifytypes
measures the completeness of the package's public types. The checkers run in a folder of their
own, so they find the installed package only."""
import importlib.util
import json
import os
import subprocess
import sys
import warnings

import pytest

from helpers import checker_env, mypy_strict_flags, pyright_strict_flags, write_user_file

np = pytest.importorskip("numpy")

# What each line is for the checkers and at run time:
# "accepted": no checker flags it, and it runs;
# "refused": both checkers flag it, and the companion raises on it at run time;
# "mistyped": both checkers flag it (a field or a result given a type it does not have); run
# time has nothing to check there.
CASES = [
    ("x as a list", "k = gas.conductivity(300.0, [0.9, 0.1], p=5e6)", "accepted"),
    ("x as a tuple", "k = gas.conductivity(300.0, (0.9, 0.1), p=5e6)", "accepted"),
    ("x as a float array", "k = gas.conductivity(300.0, np.array([0.9, 0.1]), p=5e6)", "accepted"),
    ("x as an int array", "k = gas.conductivity(300.0, np.array([1, 0]), rho=1000.0)", "accepted"),
    ("x as a mapping", 'k = gas.conductivity(300.0, {"methane": 0.9, "ethane": 0.1}, p=5e6)', "accepted"),
    ("liquid phase", 'k = liquid.conductivity(273.15, [0.5, 0.5], p=101325.0, phase="liquid")', "accepted"),
    ("a phase held in a variable", 'chosen: Phase = "gas"; k = gas.conductivity(300.0, X, p=5e6, phase=chosen)',
     "accepted"),
    ("mass basis, low-pressure rule",
     'k = gas.conductivity(300.0, X, rho=1e-4, basis="mass", gas_rule="low-pressure")', "accepted"),
    ("CoolProp density", 'rho: float = gas.density(300.0, X, p=5e6, eos="coolprop").rho', "accepted"),
    ("route", 'route: Route = gas.path(300.0, X, p=5e6); where: str = route.region', "accepted"),
    ("names as a tuple", 'pair = Mixture.from_names(("methane", "ethane"))', "accepted"),
    ("evaluate over arrays", "table: NDArray[np.float64] = gas.evaluate(np.linspace(300.0, 400.0, 3), X, p=5e6)",
     "accepted"),
    ("evaluate over columns by name",
     'table = gas.evaluate(300.0, {"methane": np.array([0.9, 0.8]), "ethane": [0.1, 0.2]}, p=[5e6, 6e6])',
     "accepted"),
    ("evaluate over lists of rows", "table = gas.evaluate([300.0, 310.0], [[0.9, 0.1], [0.8, 0.2]], rho=1000.0)",
     "accepted"),
    ("the record's fields",
     "names: list[str] = gas.names; Tc: list[float] = gas.Tc; model: Conductivity.cpp_Conductivity = gas.model",
     "accepted"),
    ("the record's optional fields",
     "kij: Optional[list[list[float]]] = gas.kij; spans: list[Optional[tuple[float, float]]] = gas.Cp_range",
     "accepted"),
    ("phase misspelt", 'k = gas.conductivity(300.0, X, p=5e6, phase="gaz")', "refused"),
    ("eos abbreviated", 'k = gas.conductivity(300.0, X, p=5e6, eos="PR")', "refused"),
    ("basis misspelt", 'k = gas.conductivity(300.0, X, p=5e6, basis="moles")', "refused"),
    ("gas rule misspelt", 'k = gas.conductivity(300.0, X, rho=1.0, gas_rule="dilute")', "refused"),
    ("phase misspelt in a table", 'table = gas.evaluate([300.0, 310.0], X, p=5e6, phase="Gas")', "refused"),
    ("phase misspelt for a density", 'rho = gas.density(300.0, X, p=5e6, phase="vapour").rho', "refused"),
    ("one name for a list of names", 'single = Mixture.from_names("methane")', "refused"),
    ("x as text", 'k = gas.conductivity(300.0, "0.9", p=5e6)', "refused"),
    ("x as a list of text", 'k = gas.conductivity(300.0, ["0.9", "0.1"], p=5e6)', "refused"),
    ("names are not numbers", "numbers: list[float] = gas.names", "mistyped"),
    ("Tc is not text", "labels: list[str] = gas.Tc", "mistyped"),
    ("the model takes a phase key", 'k = gas.model.conductivity(300.0, 1000.0, X, "gas")', "refused"),
    ("a table is not a list", "values: list[float] = gas.evaluate([300.0, 310.0], X, p=5e6)", "mistyped"),
]
HEADER = """\
from typing import Optional

import numpy as np
from numpy.typing import NDArray

import Conductivity
from conductivity_tools import Mixture, Route
from conductivity_tools.types import Phase

gas = Mixture.from_names(["methane", "ethane"])
liquid = Mixture.from_names(["methanol", "benzene"])
X = [0.9, 0.1]
"""
if importlib.util.find_spec("pandas") is not None:  # pandas ships no types of its own: pyright reads its code
    HEADER += "import pandas as pd  # type: ignore[import-untyped, unused-ignore]\n"
    CASES += [
        ("x as a Series labelled by name",
         'k = gas.conductivity(300.0, pd.Series({"methane": 0.9, "ethane": 0.1}), p=5e6)', "accepted"),
        ("evaluate over a DataFrame's columns",
         'table = gas.evaluate(300.0, pd.DataFrame({"methane": [0.9, 0.8], "ethane": [0.1, 0.2]}), p=5e6)',
         "accepted"),
    ]


@pytest.fixture(scope="module")
def user_file(tmp_path_factory):
    """The user file, and the line of each case."""
    return write_user_file(tmp_path_factory.mktemp("companion_user"), HEADER,
                           [(name, code) for name, code, _ in CASES])


def expected_lines(case_line):
    return {case_line[name] for name, _, kind in CASES if kind != "accepted"}


def test_mypy_strict_accepts_what_the_companion_takes_and_flags_its_slips(user_file):
    pytest.importorskip("mypy")
    path, case_line = user_file
    flagged, output = mypy_strict_flags(path)
    assert flagged == expected_lines(case_line), output


def test_pyright_strict_accepts_what_the_companion_takes_and_flags_its_slips(user_file):
    pytest.importorskip("pyright")
    path, case_line = user_file
    flagged, output = pyright_strict_flags(path)
    assert flagged == expected_lines(case_line), output


@pytest.mark.parametrize("name, code, kind", [case for case in CASES if case[2] != "mistyped"],
                         ids=[case[0] for case in CASES if case[2] != "mistyped"])
def test_the_companion_takes_what_the_type_checkers_accept(name, code, kind):
    if "coolprop" in code:
        pytest.importorskip("CoolProp")
    user = {}
    exec(HEADER, user)  # the user file's mixtures, built as it is written there
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # the scope and range words are not what is checked here
        if kind == "accepted":
            exec(code, user)
        else:
            with pytest.raises((TypeError, ValueError)):
                exec(code, user)


def test_pyright_finds_every_public_type_of_the_companion_known(tmp_path, capsys):
    """Unknown types from other packages (numpy's own stubs leave a few) are not counted."""
    pytest.importorskip("pyright")
    # verifytypes takes the interpreter from PATH (it ignores --pythonpath): the suite's own first.
    env = checker_env(PYRIGHT_PYTHON_IGNORE_WARNINGS="1",
                      PATH=os.path.dirname(sys.executable) + os.pathsep + os.environ.get("PATH", ""))
    result = subprocess.run([sys.executable, "-m", "pyright", "--verifytypes", "conductivity_tools",
                             "--ignoreexternal", "--outputjson"],
                            cwd=tmp_path, env=env, capture_output=True, text=True, timeout=600)
    report = json.loads(result.stdout)["typeCompleteness"]
    counts = report["exportedSymbolCounts"]
    unknown = [symbol["name"] for symbol in report["symbols"] if not symbol["isTypeKnown"]]
    with capsys.disabled():
        print(f"\npyright --verifytypes conductivity_tools --ignoreexternal: completeness "
              f"{report['completenessScore']:.1%}, {counts['withKnownType']} public symbols of known type, "
              f"{counts['withAmbiguousType']} ambiguous, {counts['withUnknownType']} unknown")
    assert report["packageRootDirectory"], result.stdout  # the installed package was found
    assert report["completenessScore"] == 1.0, unknown
