"""A typed user file, checked by mypy --strict and by pyright in strict mode against the installed
stub package, and run against the module: every list argument the module takes at run time a
type checker accepts, and what the module refuses (a str, a list of str) a type checker flags on
its line. The type checkers run in a folder of their own, so they find the installed stub only."""

import pytest

from helpers import mypy_strict_flags, pyright_strict_flags, write_user_file

np = pytest.importorskip("numpy")

# (id, the mole-fraction argument as written in user code, accepted)
CASES = [
    ("list", "[0.755, 0.245]", True),
    ("tuple", "(0.755, 0.245)", True),
    ("range", "range(2)", True),
    ("float64 array", "np.array([0.755, 0.245])", True),
    ("int array", "np.arange(2)", True),
    ("list of numpy scalars", "[np.float64(0.755), np.float32(0.245)]", True),
    ("list of ints", "[1, 0]", True),
    ("str", '"0.755"', False),
    ("list of str", '["0.755", "0.245"]', False),
    ("float", "0.755", False),
]
HEADER = """\
import numpy as np

import Conductivity

gas = Conductivity.cpp_Conductivity((190.56, 304.12), np.array([9.86e-5, 9.407e-5]), [0.286, 0.274],
                                    [np.float64(0.011), np.float64(0.225)], (0.016043, 0.04401), range(111, 113))
gas.set_Cv(np.array([30.78, 31.73], dtype=np.float32))
gas.set_dCvdT((0.0, 0.0))
"""


@pytest.fixture(scope="module")
def user_file(tmp_path_factory):
    """The user file, and the line of each case's call."""
    return write_user_file(tmp_path_factory.mktemp("user"), HEADER,
                           [(name, f"k{number}: float = gas.conductivity(370.8, 6289.3, {argument}, 2)")
                            for number, (name, argument, _) in enumerate(CASES)])


def expected_lines(case_line):
    return {case_line[name] for name, _, accepted in CASES if not accepted}


def test_mypy_strict_accepts_every_sequence_the_module_takes(user_file):
    pytest.importorskip("mypy")
    path, case_line = user_file
    flagged, output = mypy_strict_flags(path, timeout=300)
    assert flagged == expected_lines(case_line), output


def test_pyright_strict_accepts_every_sequence_the_module_takes(user_file):
    pytest.importorskip("pyright")
    path, case_line = user_file
    flagged, output = pyright_strict_flags(path, timeout=300)
    assert flagged == expected_lines(case_line), output


@pytest.mark.parametrize("name, argument, accepted", CASES, ids=[case[0] for case in CASES])
def test_the_module_takes_what_the_type_checkers_accept(name, argument, accepted):
    user = {}
    exec(HEADER, user)  # the user file's mixture, built as it is written there
    gas, x = user["gas"], eval(argument, user)
    if accepted:
        assert isinstance(gas.conductivity(370.8, 6289.3, x, 2), float)
    else:
        with pytest.raises(TypeError):
            gas.conductivity(370.8, 6289.3, x, 2)
