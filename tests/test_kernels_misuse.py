"""Misuse of the companion's compiled part, conductivity_tools._kernels, never takes the
interpreter down: every class's members (and the calls that take one of its objects) on an
instance that holds no object, None for `self`, pickling and copying at every protocol, and an
__init__ overtaken by another of the same instance. Each row of the table
(tests/kernels_misuse_rows.py) runs in a child interpreter, as the rows of test_misuse.py do:
the child must end normally and print the exception it caught (its first line), or what the
call returned."""
import pytest

from kernels_misuse_rows import PRELUDE, ROWS
from test_misuse import RUN_ROW, run_child


@pytest.mark.parametrize("setup, call, expected", [pytest.param(*row, id=name) for name, *row in ROWS])
def test_kernels_misuse_ends_in_an_exception_not_a_crash(setup, call, expected):
    child = run_child(PRELUDE + RUN_ROW.format(setup=setup, call=call))
    assert child.returncode == 0, f"child ended with {child.returncode}:\n{child.stderr}"
    assert child.stdout.splitlines()[0] == expected, child.stdout + child.stderr
