"""Property-based fuzzing of every member through Python: whatever the arguments, a call returns
a float (NaN allowed) or None, or raises one of the documented exceptions with its documented
text, and a failed call leaves the object as it was.

    HYPOTHESIS_PROFILE=deep python -m pytest tests/test_fuzz.py     # 100 000 examples per test

CI runs the full "ci" profile once, under the oldest interpreter, and the "quick" one under the
others and the sanitizers, where the same strategies meet the same code a fifth as often.
"""
import math
import os
import re
import struct

import numpy as np
import pytest
from hypothesis import HealthCheck, given, settings
from hypothesis import strategies as st

import Conductivity
from helpers import HasFloat, HasIndex

settings.register_profile("ci", max_examples=1000, deadline=None,
                          suppress_health_check=[HealthCheck.too_slow])
settings.register_profile("quick", max_examples=200, deadline=None,
                          suppress_health_check=[HealthCheck.too_slow])
settings.register_profile("deep", max_examples=100_000, deadline=None,
                          suppress_health_check=[HealthCheck.too_slow])
settings.load_profile(os.environ.get("HYPOTHESIS_PROFILE", "ci"))

# Casting random floats to float32 overflows, and numpy warns on 1-element arrays taken as
# numbers; both are part of what is fuzzed here.
pytestmark = [pytest.mark.filterwarnings("ignore::RuntimeWarning"),
              pytest.mark.filterwarnings("ignore::DeprecationWarning")]

cls = Conductivity.cpp_Conductivity
BASE = [[190.56, 304.12, 369.83], [9.86e-5, 9.407e-5, 2.0e-4], [0.286, 0.274, 0.276],
        [0.011, 0.225, 0.152], [0.016043, 0.04401, 0.044097], [111.66, 194.7, 231.02]]
PROBES = [(300.0, 5000.0, [0.5, 0.3, 0.2], 2), (300.0, 1e-6, [0.5, 0.3, 0.2], 2), (200.0, 1.0, [0.5, 0.3, 0.2], 1)]

TYPE_ERROR = re.compile(r"^(__init__\(\): incompatible constructor|(conductivity|dkdT|set_Cv|set_dCvdT)"
                        r"\(\): incompatible function) arguments\. The following argument types are supported:\n")
VALUE_ERRORS = [
    re.compile(r"^Bad phase key!$"),
    re.compile(r"^x holds \d+ mole fractions?, but the mixture has \d+ components?\.$"),
    re.compile(r"^(set_Cv|set_dCvdT) received \d+ values?, but the mixture has \d+ components?\.$"),
    re.compile(r"^(Vc|Zc|omega|M|Tb) holds \d+ values?, but Tc holds \d+ \(one per component\)\.$"),
]
DKDT = "Not implemented properly! Math needs debugging."


edge_floats = st.sampled_from([0.0, -0.0, 1.0, -1.0, math.inf, -math.inf, math.nan, 1e308, -1e308,
                               5e-324, 2.2250738585072014e-308, 1e-300, 190.4, 300.0])
plain_floats = st.one_of(st.floats(allow_nan=True, allow_infinity=True), edge_floats)
scalars = st.one_of(
    plain_floats,
    st.integers(min_value=-2 ** 40, max_value=2 ** 40),
    st.sampled_from([2 ** 31, -2 ** 31 - 1, 10 ** 400, True, False, 1, 2, 3, 0, -1]),
    plain_floats.map(np.float64), plain_floats.map(np.float32), st.integers(-5, 5).map(np.int64),
    plain_floats.map(HasFloat), st.integers(-5, 5).map(HasIndex),
    st.sampled_from(["1.0", b"2", None, object(), 1j]),
)


def sequences(elements):
    return st.one_of(
        st.lists(elements, max_size=40),
        st.lists(elements, max_size=40).map(tuple),
        st.integers(0, 40).map(range),
        st.lists(plain_floats, max_size=40).map(lambda v: np.array(v, dtype=np.float64)),
        st.lists(plain_floats, max_size=40).map(lambda v: np.array(v, dtype=np.float32)),
        st.lists(st.integers(-3, 3), max_size=40).map(lambda v: np.array(v, dtype=np.int64)),
        st.lists(plain_floats, min_size=4, max_size=4).map(lambda v: np.array(v).reshape(2, 2)),
        st.lists(elements, max_size=5).map(lambda v: (e for e in v)),
        st.lists(elements, max_size=5).map(lambda v: dict(enumerate(v))),
        st.sampled_from(["abc", b"abc", None, 3.0]),
    )


fractions = sequences(st.one_of(st.floats(0.0, 1.0), scalars))
anything = st.one_of(scalars, fractions)
any_call = st.tuples(anything, anything, fractions, anything)


def bits(value):
    return struct.pack("<d", value) if not math.isnan(value) else b"nan"


def snapshot(obj):
    return [bits(obj.conductivity(*probe)) for probe in PROBES]


def check_outcome(call):
    """Run call(); a result must be a float or None, an error a documented one."""
    try:
        result = call()
    except TypeError as error:
        assert TYPE_ERROR.match(str(error)), str(error)
        return False
    except ValueError as error:
        assert any(p.match(str(error)) for p in VALUE_ERRORS), str(error)
        return False
    except RuntimeError as error:
        assert type(error) is RuntimeError and str(error) == DKDT
        return False
    assert result is None or type(result) is float
    return True


def fresh():
    obj = cls(*BASE)
    obj.set_Cv([30.0, 31.0, 60.0])
    return obj


@given(args=any_call, key_from_valid=st.booleans())
def test_conductivity_and_dkdT(args, key_from_valid):
    obj = fresh()
    before = snapshot(obj)
    T, rho, x, key = args
    if key_from_valid:
        key = 2 if isinstance(T, float) and T > 0 else 1
    with np.errstate(all="ignore"):
        check_outcome(lambda: obj.conductivity(T, rho, x, key))
        dkdT_succeeded = check_outcome(lambda: obj.dkdT(T, rho, x, key))
    assert not dkdT_succeeded
    assert snapshot(obj) == before


@given(values=sequences(scalars), setter=st.sampled_from(["set_Cv", "set_dCvdT"]))
def test_setters(values, setter):
    obj = fresh()
    before = snapshot(obj)
    succeeded = check_outcome(lambda: getattr(obj, setter)(values))
    if not succeeded or setter == "set_dCvdT":
        assert snapshot(obj) == before
    else:
        # The first three values, each as a Python float, are the new heat capacities.
        same_capacities = cls(*BASE)
        same_capacities.set_Cv([float(v) for v in list(values)[:3]])
        assert snapshot(obj) == snapshot(same_capacities)


@given(lists=st.lists(sequences(scalars), min_size=0, max_size=7))
def test_constructor(lists):
    outcome = {}

    def construct():
        outcome["obj"] = cls(*lists)

    if check_outcome(construct):
        obj = outcome["obj"]
        n = len(list(lists[0])) if not isinstance(lists[0], np.ndarray) else lists[0].shape[0]
        for key in (1, 2):
            with np.errstate(all="ignore"):
                check_outcome(lambda key=key: obj.conductivity(300.0, 100.0, [0.5] * n, key))


@given(args=any_call)
def test_second_init_never_changes_the_object(args):
    obj = fresh()
    before = snapshot(obj)
    assert obj.__init__(*args) is None
    assert snapshot(obj) == before


NUMPY_FLOATS = [np.float64, np.float32, np.longdouble]
NUMPY_INTS = [np.int64, np.int32, np.int16, np.uint8]


@given(st.data())
def test_numpy_scalars_and_arrays_match_python_numbers(data):
    obj = fresh()
    x = data.draw(st.lists(st.floats(0.0, 1.0), min_size=3, max_size=3))
    T = data.draw(st.floats(150.0, 800.0))
    rho = data.draw(st.floats(1e-3, 2e4))
    key = data.draw(st.sampled_from([1, 2]))
    expected = obj.conductivity(T, rho, x, key)
    got = obj.conductivity(np.float64(T), np.float64(rho), np.array(x), np.int64(key))
    assert bits(got) == bits(expected)


@given(st.data())
def test_every_numpy_number_type_matches_python_numbers(data):
    # Any numpy number type (small ranges, so that uint8 and float16-like types hold the values)
    # gives the bits of the Python float (or int) of the same value.
    obj = fresh()
    to_float = data.draw(st.sampled_from(NUMPY_FLOATS + NUMPY_INTS), label="state type")
    to_array = data.draw(st.sampled_from(NUMPY_FLOATS + NUMPY_INTS), label="array type")
    to_int = data.draw(st.sampled_from(NUMPY_INTS), label="key type")
    T = to_float(data.draw(st.floats(150.0, 250.0)))
    rho = to_float(data.draw(st.floats(1e-3, 2e2)))
    x = np.array(data.draw(st.lists(st.floats(0.0, 1.0), min_size=3, max_size=3)), dtype=to_array)
    key = data.draw(st.sampled_from([1, 2]))
    with np.errstate(all="ignore"):
        expected = obj.conductivity(float(T), float(rho), [float(v) for v in x], key)
        got = obj.conductivity(T, rho, x, to_int(key))
    assert bits(got) == bits(expected)


array_shapes_with_rows = st.tuples(st.integers(1, 4), st.integers(2, 5))


@given(shape=array_shapes_with_rows, member=st.sampled_from(["x", "set_Cv", "set_dCvdT", "__init__"]))
def test_numpy_arrays_with_rows_are_refused(shape, member):
    # A 2-D array whose rows hold more than one value is never taken as a list of numbers.
    obj = fresh()
    before = snapshot(obj)
    rows = np.full(shape, 0.5)
    calls = {"x": lambda: obj.conductivity(300.0, 5000.0, rows, 2),
             "set_Cv": lambda: obj.set_Cv(rows), "set_dCvdT": lambda: obj.set_dCvdT(rows),
             "__init__": lambda: cls(rows, *BASE[1:])}
    with pytest.raises(TypeError) as error:
        calls[member]()
    assert TYPE_ERROR.match(str(error.value)), str(error.value)
    assert snapshot(obj) == before


@given(key=st.one_of(st.sampled_from([1.0, 2.0]), plain_floats))
def test_numpy_float64_is_refused_as_phase_key(key):
    # float64 is a float, which the key refuses; numpy's other floats are taken through int()
    # like any other number (see docs/hardening.md).
    with pytest.raises(TypeError) as error:
        fresh().conductivity(300.0, 5000.0, [0.5, 0.3, 0.2], np.float64(key))
    assert TYPE_ERROR.match(str(error.value)), str(error.value)


@given(size=st.integers(2, 6), argument=st.sampled_from([0, 1]))
def test_numpy_arrays_are_refused_as_state(size, argument):
    state = [300.0, 5000.0]
    state[argument] = np.full(size, state[argument])
    with pytest.raises(TypeError) as error:
        fresh().conductivity(*state, [0.5, 0.3, 0.2], 2)
    assert TYPE_ERROR.match(str(error.value)), str(error.value)
