"""Property-based fuzzing of every member through Python: whatever the arguments, a call returns
a float (NaN allowed) or None, or raises one of the documented exceptions with its documented
text, and a failed call leaves the object as it was.

    HYPOTHESIS_PROFILE=deep python -m pytest tests/test_fuzz.py     # 100 000 examples per test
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
from conftest import HasFloat, HasIndex

settings.register_profile("ci", max_examples=1000, deadline=None,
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
    except MemoryError:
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
        assert len(snapshot(obj)) == len(PROBES)  # still answers after new heat capacities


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
                check_outcome(lambda: obj.conductivity(300.0, 100.0, [0.5] * n, key))


@given(args=any_call)
def test_second_init_never_changes_the_object(args):
    obj = fresh()
    before = snapshot(obj)
    assert obj.__init__(*args) is None
    assert snapshot(obj) == before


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


@pytest.mark.parametrize("call", [
    lambda obj: obj.conductivity(300.0, 5000.0, np.array([[0.5, 0.3, 0.2], [0.2, 0.1, 0.0]]), 2),
    lambda obj: obj.conductivity(300.0, 5000.0, [0.5, 0.3, 0.2], np.float64(2.0)),
    lambda obj: obj.set_Cv(np.array([[30.0, 31.0, 60.0]] * 2)),
    lambda obj: obj.conductivity(np.array([300.0, 301.0]), 5000.0, [0.5, 0.3, 0.2], 2),
], ids=["2-D-fractions", "float64-phase-key", "2-D-heat-capacities", "array-temperature"])
def test_numpy_shapes_that_are_refused(call):
    with pytest.raises(TypeError):
        call(fresh())
