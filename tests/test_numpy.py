"""numpy arrays and scalars work wherever sequences and numbers do."""
import numpy as np
import pytest

from helpers import build, same_bits
from validation.literature import METHANE_CO2 as LISTS

CV = [30.78, 31.73]
T, RHO, X = 370.8, 6289.3, [0.75, 0.25]  # 0.75 and 0.25 are exact in float32 too


@pytest.mark.parametrize("convert", [
    np.array, lambda v: np.array(v, dtype=np.float32), lambda v: np.asarray(v, dtype=np.float64)[::1],
    lambda v: np.array(v)[::-1][::-1], tuple,
], ids=["float64", "float32", "view", "strided", "tuple"])
@pytest.mark.parametrize("key", [1, 2])
def test_fraction_arrays(convert, key):
    obj, _ = build(lists=LISTS, Cv=CV)
    assert same_bits(obj.conductivity(T, RHO, convert(X), key), obj.conductivity(T, RHO, X, key))


def test_integer_arrays_and_scalars():
    obj, _ = build(lists=LISTS, Cv=CV)
    expected = obj.conductivity(371.0, 6289.0, [1.0, 0.0], 2)
    assert obj.conductivity(np.int64(371), np.int32(6289), np.array([1, 0]), np.int64(2)) == expected


@pytest.mark.parametrize("scalar", [np.float64, np.float32, np.longdouble])
def test_float_scalars_for_the_state(scalar):
    obj, _ = build(lists=LISTS, Cv=CV)
    value = obj.conductivity(scalar(T), scalar(RHO), X, 2)
    assert same_bits(value, obj.conductivity(float(scalar(T)), float(scalar(RHO)), X, 2))


def test_constructor_and_setters_take_arrays():
    from_arrays, _ = build(lists=[np.array(column) for column in LISTS])
    from_arrays.set_Cv(np.array(CV))
    from_arrays.set_dCvdT(np.zeros(2))
    from_lists, _ = build(lists=LISTS, Cv=CV)
    assert same_bits(from_arrays.conductivity(T, RHO, X, 2), from_lists.conductivity(T, RHO, X, 2))


@pytest.mark.parametrize("call", [
    lambda o: o.conductivity(T, RHO, np.array([X, X]), 2),
    lambda o: o.set_Cv(np.array([CV, CV])),
    lambda o: o.conductivity(np.array([T, T]), RHO, X, 2),
    lambda o: o.conductivity(T, RHO, X, np.float64(2.0)),
], ids=["2-D-fractions", "2-D-heat-capacities", "array-temperature", "float64-phase-key"])
def test_refused_with_type_error(call):
    obj, _ = build(lists=LISTS, Cv=CV)
    with pytest.raises(TypeError, match="incompatible function arguments"):
        call(obj)


@pytest.mark.parametrize("key, same_as",
                         [(np.array(2.7), 2), (np.array(1.9, dtype=np.float32), 1), (np.float32(2.7), 2)],
                         ids=["0-d-float-array", "0-d-float32-array", "float32"])
def test_real_numpy_numbers_as_phase_key_truncate_like_int(key, same_as):
    # Not floats, so taken through int() (an array's __index__ refuses, its __int__ truncates).
    obj, _ = build(lists=LISTS, Cv=CV)
    assert same_bits(obj.conductivity(T, RHO, X, key), obj.conductivity(T, RHO, X, same_as))


@pytest.mark.parametrize("value", [np.complex128(370.8), np.complex64(370.8), np.array(370.8 + 0j)],
                         ids=["complex128", "complex64", "0-d-complex-array"])
def test_complex_numbers_refused_even_with_zero_imaginary_part(value):
    obj, _ = build(lists=LISTS, Cv=CV)
    with pytest.raises(TypeError, match="incompatible function arguments"):
        obj.conductivity(value, RHO, X, 2)
    with pytest.raises(TypeError, match="incompatible function arguments"):
        obj.conductivity(T, RHO, np.array(X, dtype=complex), 2)
