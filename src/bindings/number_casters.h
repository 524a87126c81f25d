// Conversion of Python numbers into the doubles and the int of the members' arguments.
//
// What is accepted is what pybind11's own float and int conversions accept:
// - a float argument (and every element of a list): a float or float subclass at its value, an
//   int or bool, an object with __float__ or __index__, numpy's real scalars; an int too large
//   for a double is refused;
// - the phase key: never a float or float subclass; an int or bool, an object with __index__,
//   any other number truncated as int() truncates it; only values within 32 bits.
// It differs in what happens when the object's own conversion fails. pybind11 clears the
// error and calls the method once more through float()/int(): an exception raised once (a
// KeyboardInterrupt while converting) was lost and the call succeeded, and a conversion that
// recurses doubled its calls at every level. Here each method is called once, and what it
// raises propagates unchanged, except the three errors by which float() and int() say that a
// value is no number of this kind: TypeError (a numpy array of several values), ValueError and
// OverflowError (int() of a NaN or an infinity, float() of a Fraction beyond the doubles).
// These refuse the argument as pybind11 did ("incompatible function arguments"). Everything
// else propagates: KeyboardInterrupt, SystemExit, MemoryError, RecursionError, an exception of
// the caller's own, and a warning made an error (`-W error`), as float() and int() raise it.
// Complex values are refused like a Python complex, numpy's complex scalars and complex arrays
// included (numpy would drop the imaginary part with a ComplexWarning only).
// The signature texts are those of pybind11's conversions: float and int.
#pragma once

#include <pybind11/pybind11.h>

#include <climits>

// A float argument, and the phase key: the converted values.
struct Real {
    double value = 0.0;
};
struct PhaseKey {
    int value = 0;
};

namespace number_conversion {

// After a failed conversion step: "no number of this kind" refuses the argument (false),
// anything else propagates.
inline bool refuse_conversion_error() {
    if (PyErr_ExceptionMatches(PyExc_TypeError) || PyErr_ExceptionMatches(PyExc_ValueError) ||
        PyErr_ExceptionMatches(PyExc_OverflowError)) {
        PyErr_Clear();
        return false;
    }
    throw pybind11::error_already_set();
}

// After PyLong_AsDouble failed: an int too large for a double is refused.
inline bool refuse_overflow() {
    if (PyErr_ExceptionMatches(PyExc_OverflowError)) {
        PyErr_Clear();
        return false;
    }
    throw pybind11::error_already_set();
}

// numpy's complex scalar type and its array type, once numpy has been imported (nothing is
// imported here: without numpy there are no numpy objects).
struct NumpyTypes {
    PyObject* complex_scalar = nullptr;
    PyObject* array = nullptr;
};

inline const NumpyTypes& numpy_types() {
    static NumpyTypes found;
    if (found.array != nullptr) {
        return found;
    }
    static PyObject* const name = PyUnicode_InternFromString("numpy");
    if (name == nullptr) {
        throw pybind11::error_already_set();
    }
    const auto numpy = pybind11::reinterpret_steal<pybind11::object>(PyImport_GetModule(name));
    if (!numpy) {
        if (PyErr_Occurred()) {
            throw pybind11::error_already_set();
        }
        return found;
    }
    // Kept for the life of the process, as numpy's own types are.
    found.complex_scalar = pybind11::object(numpy.attr("complexfloating")).release().ptr();
    found.array = pybind11::object(numpy.attr("ndarray")).release().ptr();
    return found;
}

// True for a Python complex, a numpy complex scalar and a numpy array of complex values.
inline bool holds_complex(PyObject* object) {
    if (PyComplex_Check(object)) {
        return true;
    }
    const NumpyTypes& numpy = numpy_types();
    if (numpy.array == nullptr) {
        return false;
    }
    if (PyObject_TypeCheck(object, reinterpret_cast<PyTypeObject*>(numpy.complex_scalar))) {
        return true;
    }
    if (!PyObject_TypeCheck(object, reinterpret_cast<PyTypeObject*>(numpy.array))) {
        return false;
    }
    pybind11::handle array(object);
    const int complex_dtype = PyObject_IsSubclass(array.attr("dtype").attr("type").ptr(), numpy.complex_scalar);
    if (complex_dtype < 0) {
        throw pybind11::error_already_set();
    }
    return complex_dtype == 1;
}

// A float argument or list element. False refuses it; a Python error from the object's own
// conversion propagates as error_already_set.
inline bool to_double(PyObject* object, double& out) {
    if (PyFloat_Check(object)) {
        out = PyFloat_AS_DOUBLE(object);
        return true;
    }
    if (PyLong_Check(object)) {
        const double value = PyLong_AsDouble(object);
        if (value == -1.0 && PyErr_Occurred()) {
            return refuse_overflow();
        }
        out = value;
        return true;
    }
    const PyNumberMethods* number = Py_TYPE(object)->tp_as_number;
    if (number == nullptr || (number->nb_float == nullptr && number->nb_index == nullptr) || holds_complex(object)) {
        return false;
    }
    if (number->nb_float != nullptr) {
        // float(): __float__ once, with its check of the result and its DeprecationWarning
        // for a float subclass.
        const auto converted = pybind11::reinterpret_steal<pybind11::object>(PyNumber_Float(object));
        if (!converted) {
            return refuse_conversion_error();
        }
        out = PyFloat_AS_DOUBLE(converted.ptr());
        return true;
    }
    const auto index = pybind11::reinterpret_steal<pybind11::object>(PyNumber_Index(object));
    if (!index) {
        return refuse_conversion_error();
    }
    const double value = PyLong_AsDouble(index.ptr());
    if (value == -1.0 && PyErr_Occurred()) {
        return refuse_overflow();
    }
    out = value;
    return true;
}

// The phase key. False refuses it; errors propagate as for to_double.
inline bool to_int(PyObject* object, int& out) {
    if (PyFloat_Check(object)) {
        return false;
    }
    pybind11::object integer;
    if (PyLong_Check(object)) {
        integer = pybind11::reinterpret_borrow<pybind11::object>(object);
    } else {
        const PyNumberMethods* number = Py_TYPE(object)->tp_as_number;
        if (number == nullptr ||
            (number->nb_index == nullptr && number->nb_int == nullptr && number->nb_float == nullptr) ||
            holds_complex(object)) {
            return false;
        }
        // __index__ when there is one; otherwise, or when __index__ refuses with TypeError
        // (a numpy float array) and there is an __int__, int() (__int__, or truncation).
        // int() calls __int__ before __index__, so neither is asked twice.
        if (number->nb_index != nullptr) {
            integer = pybind11::reinterpret_steal<pybind11::object>(PyNumber_Index(object));
            if (!integer && number->nb_int != nullptr && PyErr_ExceptionMatches(PyExc_TypeError)) {
                PyErr_Clear();
                integer = pybind11::reinterpret_steal<pybind11::object>(PyNumber_Long(object));
            }
        } else {
            integer = pybind11::reinterpret_steal<pybind11::object>(PyNumber_Long(object));
        }
        if (!integer) {
            return refuse_conversion_error();
        }
    }
    int overflow = 0;
    const long value = PyLong_AsLongAndOverflow(integer.ptr(), &overflow);
    if (value == -1 && PyErr_Occurred()) {
        throw pybind11::error_already_set();
    }
    if (overflow != 0 || value < INT_MIN || value > INT_MAX) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

}  // namespace number_conversion

namespace pybind11::detail {

// A Real or a PhaseKey, loaded by its conversion above and rendered under pybind11's text.
template <typename Number, bool (*convert)(PyObject*, decltype(Number::value)&)>
class number_caster {
public:
    bool load(handle src, bool /*convert*/) { return src && convert(src.ptr(), value.value); }

    template <typename>
    using cast_op_type = Number;
    explicit operator Number() const { return value; }

private:
    Number value;
};

template <>
class type_caster<Real> : public number_caster<Real, number_conversion::to_double> {
public:
    static constexpr auto name = const_name("float");
};

template <>
class type_caster<PhaseKey> : public number_caster<PhaseKey, number_conversion::to_int> {
public:
    static constexpr auto name = const_name("int");
};

}  // namespace pybind11::detail
