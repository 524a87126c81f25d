// cpp_Conductivity refuses pickling and copying at every protocol, with Python's own text.
//
// Python itself refuses the object at protocols 2 to 5 ("cannot pickle '<type>' object": the
// instance is larger than its __dict__ and slots account for). At protocols 0 and 1, and for
// a bare __reduce__(), object.__reduce_ex__ hands the instance to copyreg, which calls
// pybind11's shared base type with it; pybind11 throws from inside that C call and the
// interpreter aborts. A __reduce__ of the class raises the protocol-2 text instead:
// object.__reduce_ex__ calls an overriding __reduce__ for every protocol, so pickle, copy
// and deepcopy meet it too, and subclasses inherit it. It overrides a name every object has,
// so dir() is unchanged; a subclass that can rebuild itself may still define its own.
#pragma once

#include <pybind11/pybind11.h>

namespace pickle_refusal {

inline PyObject* refuse(PyObject* self, PyObject* /*no arguments*/) {
    PyErr_Format(PyExc_TypeError, "cannot pickle '%.200s' object", Py_TYPE(self)->tp_name);
    return nullptr;
}

inline PyMethodDef reduce_method = {"__reduce__", refuse, METH_NOARGS,
                                    "Refuse pickling and copying: build the object again from the constants instead."};

// Puts __reduce__ into the class, as a method descriptor like object's own.
inline void install(const pybind11::handle& cls) {
    PyObject* descriptor = PyDescr_NewMethod(reinterpret_cast<PyTypeObject*>(cls.ptr()), &reduce_method);
    if (descriptor == nullptr) {
        throw pybind11::error_already_set();
    }
    pybind11::setattr(cls, "__reduce__", pybind11::reinterpret_steal<pybind11::object>(descriptor));
}

}  // namespace pickle_refusal
