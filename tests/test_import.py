"""What importing the companion costs: none of the standard library's heavier modules (typing,
functools and what they import take about 12 ms, more than the companion's own modules), and
the stand-ins it uses for typing.NamedTuple and functools.cache behave as those do."""
import copy
import functools
import pickle
import subprocess
import sys
import typing

import pytest

from conductivity_tools import _light, inputs, types

HEAVY = ("typing", "functools", "collections", "re", "threading", "enum", "contextlib", "importlib.metadata")


def test_importing_the_package_loads_none_of_the_heavy_standard_modules():
    # Compared with the modules already loaded at start-up (a .pth file of the environment may load some).
    code = (f"import sys; before = set(sys.modules); import conductivity_tools; "
            f"print(' '.join(m for m in {HEAVY!r} if m in sys.modules and m not in before))")
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=60)
    assert done.returncode == 0 and done.stdout.split() == [], done.stdout + done.stderr


@pytest.mark.parametrize("choices, literal", [(inputs.EOS_CHOICES, types.EquationOfState),
                                              (inputs.BASIS_CHOICES, types.Basis),
                                              (inputs.GAS_RULES, types.GasRule),
                                              (tuple(inputs.PHASE_KEYS)[::-1], types.Phase)],
                         ids=["eos", "basis", "gas_rule", "phase"])
def test_the_run_time_choices_are_those_of_the_literal_types(choices, literal):
    assert choices == typing.get_args(literal)


class LightRecord(_light.NamedTuple):
    """A record of two fields."""

    a: float
    b: str = "x"

    def twice(self):
        return 2 * self.a


class TypedRecord(typing.NamedTuple):
    """A record of two fields."""

    a: float
    b: str = "x"

    def twice(self):
        return 2 * self.a


def set_a(record):
    record.a = 2.0


def set_c(record):
    record.c = 1


USES = [  # what a caller may do with a record: each gives typing's outcome (a value or an error type)
    ("positional", lambda R: tuple(R(1.0, "y"))), ("keyword", lambda R: tuple(R(b="y", a=1.0))),
    ("default", lambda R: tuple(R(1.0))), ("fields", lambda R: (R._fields, R._field_defaults)),
    ("match statements", lambda R: R.__match_args__),
    ("repr", lambda R: repr(R(1.0)).replace(R.__name__, "R")), ("attributes", lambda R: (R(1.0).a, R(1.0).b)),
    ("method", lambda R: R(3.0).twice()), ("docstring kept", lambda R: R.__doc__),
    ("replace", lambda R: tuple(R(1.0)._replace(b="z"))), ("asdict", lambda R: R(1.0)._asdict()),
    ("make", lambda R: tuple(R._make([1.0, "y"]))),
    ("a tuple", lambda R: (R(1.0) == (1.0, "x"), isinstance(R(1.0), tuple))),
    ("hash", lambda R: hash(R(1.0)) == hash((1.0, "x"))), ("unpacked", lambda R: [*R(1.0)]),
    ("pickled", lambda R: (lambda r: (type(r) is R, tuple(r)))(pickle.loads(pickle.dumps(R(1.0, "y"))))),
    ("copied", lambda R: (lambda r: (type(r) is R, tuple(r)))(copy.deepcopy(R(1.0, "y")))),
    ("replace keeps the class", lambda R: type(R(1.0)._replace(a=2.0)) is R),
    ("subclass", lambda R: tuple(type("Sub", (R,), {"__slots__": ()})(5.0))),
    ("missing argument", lambda R: R()), ("too many", lambda R: R(1.0, "y", 3)),
    ("unknown keyword", lambda R: R(1.0, c=3)), ("repeated argument", lambda R: R(1.0, a=2.0)),
    ("replace an unknown field", lambda R: R(1.0)._replace(c=3)), ("make too few", lambda R: R._make([1.0])),
    ("set a field", lambda R: set_a(R(1.0))), ("set a new attribute", lambda R: set_c(R(1.0))),
]


def outcome(use, record):
    try:
        return use(record)
    except Exception as error:  # every error is compared by its type
        return type(error)


@pytest.mark.parametrize("use", [row[1] for row in USES], ids=[row[0] for row in USES])
def test_the_record_stand_in_behaves_as_typings(use):
    assert outcome(use, LightRecord) == outcome(use, TypedRecord)


def test_the_cache_stand_in_computes_once_per_arguments_as_functools_does():
    calls = {"light": [], "functools": []}

    def square(kind):
        def f(value):
            calls[kind].append(value)
            return value * value
        return f

    light, standard = _light.cache(square("light")), functools.cache(square("functools"))
    for value in (3, 3, 4, 3):
        assert light(value) == standard(value)
    assert calls["light"] == calls["functools"] == [3, 4]
    assert light.__name__ == "f" and light.__wrapped__ is not None
