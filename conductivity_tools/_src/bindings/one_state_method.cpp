// Mixture.conductivity's class-level face (see one_state_method.h), a type of the CPython C API:
// a call through it costs a vectorcall and a few pointer tests before the one-state call, where
// a def costs its argument binding and a pybind11 dispatch. It is an unbound method as CPython
// knows one (Py_TPFLAGS_METHOD_DESCRIPTOR): instance.conductivity(...) calls it with the
// instance first, and instance.conductivity is a bound method of it. Its name, qualified name,
// module, docstring, annotations and defaults are the wrapped function's, and __wrapped__ is the
// function itself, so that inspect.signature, help() and doctest read the function.
#include "one_state_method.h"

#include <cstddef>

#include "one_state_binding.h"

namespace kernels {

namespace {

struct OneStateMethod {
    PyObject_HEAD
    PyObject* function;  // the Python function: every call not answered here, and the method's face
    vectorcallfunc vectorcall;
    PyObject* weak_references;  // as a function has, for weakref.WeakMethod of a bound method
};

// A plain call's keyword, and the instance attribute that holds the one-state call it takes (the
// Mixture sets it to None where the record's steps are not all its class's own).
struct PlainCall {
    const char* keyword;
    const char* attribute;
    StateGiven by;
    PyObject* keyword_name;  // both interned at the module's import
    PyObject* attribute_name;
};

PlainCall plain_calls[] = {{"p", "_one_state_conductivity", StateGiven::pressure, nullptr, nullptr},
                           {"rho", "_one_state_at_density", StateGiven::density, nullptr, nullptr}};

constexpr int gas_key = 2;  // phase="gas", the default

const PlainCall* plain_call_of(PyObject* keyword) {
    for (const PlainCall& plain : plain_calls) {
        if (keyword == plain.keyword_name) return &plain;
    }
    if (!PyUnicode_CheckExact(keyword)) return nullptr;  // a str subclass's __eq__ is Python's to run
    for (const PlainCall& plain : plain_calls) {
        if (PyUnicode_CompareWithASCIIString(keyword, plain.keyword) == 0) return &plain;
    }
    return nullptr;
}

// The answer of instance.conductivity(T, x, keyword=value), args being (instance, T, x, value),
// where the one-state call gives a float alone: the float the function would return, from the
// same call. nullptr with no error set where the function is to take the call. The instance's
// attribute is read only where reading it runs no code of its class (no __getattribute__ or
// __getattr__, no class attribute of its name), as the function's own first read then does.
PyObject* plain_answer_of(PyObject* const* args, PyObject* keyword) {
    const PlainCall* const plain = plain_call_of(keyword);
    if (plain == nullptr) return nullptr;
    PyObject* const instance = args[0];
    PyTypeObject* const type = Py_TYPE(instance);
    if (type->tp_getattro != PyObject_GenericGetAttr || _PyType_Lookup(type, plain->attribute_name) != nullptr) {
        return nullptr;
    }
    PyObject* const bound = PyObject_GenericGetAttr(instance, plain->attribute_name);
    if (bound == nullptr) {
        PyErr_Clear();  // the function's own read raises it again
        return nullptr;
    }
    OneStateCall* const call = bound_one_state_call(bound, plain->by);
    PyObject* const answer =
        call == nullptr ? nullptr : plain_answer(*call, args[1], args[3], args[2], gas_key, plain->by);
    Py_DECREF(bound);
    return answer;
}

PyObject* call_method(PyObject* callable, PyObject* const* args, std::size_t nargsf, PyObject* kwnames) {
    PyObject* const function = reinterpret_cast<OneStateMethod*>(callable)->function;
    if (PyVectorcall_NARGS(nargsf) == 3 && kwnames != nullptr && PyTuple_GET_SIZE(kwnames) == 1) {
        PyObject* const answer = plain_answer_of(args, PyTuple_GET_ITEM(kwnames, 0));
        if (answer != nullptr || PyErr_Occurred() != nullptr) return answer;
    }
    Py_INCREF(function);
    PyObject* const result = PyObject_Vectorcall(function, args, nargsf, kwnames);
    Py_DECREF(function);
    return result;
}

PyObject* new_method(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"function", nullptr};
    PyObject* function = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O:OneStateMethod", const_cast<char**>(keywords), &function)) {
        return nullptr;
    }
    if (!PyCallable_Check(function)) {
        PyErr_Format(PyExc_TypeError, "OneStateMethod wraps a callable, the method's Python function; got %.200s.",
                     Py_TYPE(function)->tp_name);
        return nullptr;
    }
    auto* const method = reinterpret_cast<OneStateMethod*>(type->tp_alloc(type, 0));
    if (method == nullptr) return nullptr;
    Py_INCREF(function);
    method->function = function;
    method->vectorcall = call_method;
    return reinterpret_cast<PyObject*>(method);
}

// No tp_clear: the function is never cleared, so that a call always has it; a cycle through it
// is broken by the function's own.
int traverse_method(PyObject* self, visitproc visit, void* arg) {
    Py_VISIT(reinterpret_cast<OneStateMethod*>(self)->function);
    return 0;
}

void dealloc_method(PyObject* self) {
    PyObject_GC_UnTrack(self);
    if (reinterpret_cast<OneStateMethod*>(self)->weak_references != nullptr) PyObject_ClearWeakRefs(self);
    Py_CLEAR(reinterpret_cast<OneStateMethod*>(self)->function);
    Py_TYPE(self)->tp_free(self);
}

// As a function: itself through the class, a bound method through an instance.
PyObject* bind_method(PyObject* self, PyObject* instance, PyObject*) {
    if (instance == nullptr || instance == Py_None) {
        Py_INCREF(self);
        return self;
    }
    return PyMethod_New(self, instance);
}

PyObject* repr_method(PyObject* self) {
    return PyUnicode_FromFormat("<conductivity_tools._kernels.OneStateMethod of %R>",
                                reinterpret_cast<OneStateMethod*>(self)->function);
}

// The wrapped function's attribute named by `closure`.
PyObject* function_attribute(PyObject* self, void* closure) {
    return PyObject_GetAttrString(reinterpret_cast<OneStateMethod*>(self)->function, static_cast<const char*>(closure));
}

PyObject* wrapped_function(PyObject* self, void*) {
    PyObject* const function = reinterpret_cast<OneStateMethod*>(self)->function;
    Py_INCREF(function);
    return function;
}

// Pickled and copied as the function is: by its qualified name in its module.
PyObject* reduce_method(PyObject* self, PyObject*) {
    return PyObject_GetAttrString(reinterpret_cast<OneStateMethod*>(self)->function, "__qualname__");
}

char face_names[][16] = {"__doc__",         "__name__",     "__qualname__",  "__module__",
                         "__annotations__", "__defaults__", "__kwdefaults__"};

PyGetSetDef method_getset[] = {
    {face_names[0], function_attribute, nullptr, "The wrapped function's.", face_names[0]},
    {face_names[1], function_attribute, nullptr, "The wrapped function's.", face_names[1]},
    {face_names[2], function_attribute, nullptr, "The wrapped function's.", face_names[2]},
    {face_names[3], function_attribute, nullptr, "The wrapped function's.", face_names[3]},
    {face_names[4], function_attribute, nullptr, "The wrapped function's.", face_names[4]},
    {face_names[5], function_attribute, nullptr, "The wrapped function's.", face_names[5]},
    {face_names[6], function_attribute, nullptr, "The wrapped function's.", face_names[6]},
    {"__wrapped__", wrapped_function, nullptr, "The Python function.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr}};

PyMethodDef method_methods[] = {
    {"__reduce__", reduce_method, METH_NOARGS, "The function's qualified name: pickled as a global."},
    {nullptr, nullptr, 0, nullptr}};

const char* const method_doc = R"(OneStateMethod(function)

Mixture.conductivity as the class holds it: function (the Python method) with the plain call
instance.conductivity(T, x, p=...) or (T, x, rho=...), every other argument at its default,
answered by the record's compiled one-state call where that call answers with a float alone
(nothing to say about the state); the same float the function returns from the same call. Every
other call is the function's, with the arguments as given. Through an instance, a bound method;
through the class, itself. __name__, __qualname__, __module__, __doc__, __annotations__,
__defaults__ and __kwdefaults__ are the function's; __wrapped__ is the function.)";

PyTypeObject method_type{};

}  // namespace

void define_one_state_method(pybind11::module_& m) {
    PyTypeObject& type = method_type;
    if (type.tp_flags & Py_TPFLAGS_READY) {  // the module made again in this process: the type is made once
        m.add_object("OneStateMethod", pybind11::handle(reinterpret_cast<PyObject*>(&type)));
        return;
    }
    for (PlainCall& plain : plain_calls) {
        plain.keyword_name = PyUnicode_InternFromString(plain.keyword);
        plain.attribute_name = PyUnicode_InternFromString(plain.attribute);
        if (plain.keyword_name == nullptr || plain.attribute_name == nullptr) throw pybind11::error_already_set();
    }
    Py_SET_REFCNT(reinterpret_cast<PyObject*>(&type), 1);  // static: never freed
    type.tp_name = "conductivity_tools._kernels.OneStateMethod";
    type.tp_basicsize = sizeof(OneStateMethod);
    type.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC | Py_TPFLAGS_METHOD_DESCRIPTOR | Py_TPFLAGS_HAVE_VECTORCALL;
    type.tp_doc = method_doc;
    type.tp_new = new_method;
    type.tp_alloc = PyType_GenericAlloc;
    type.tp_free = PyObject_GC_Del;
    type.tp_dealloc = dealloc_method;
    type.tp_traverse = traverse_method;
    type.tp_vectorcall_offset = offsetof(OneStateMethod, vectorcall);
    type.tp_weaklistoffset = offsetof(OneStateMethod, weak_references);
    type.tp_call = PyVectorcall_Call;
    type.tp_descr_get = bind_method;
    type.tp_repr = repr_method;
    type.tp_getset = method_getset;
    type.tp_methods = method_methods;
    if (PyType_Ready(&type) < 0) throw pybind11::error_already_set();
    m.add_object("OneStateMethod", pybind11::handle(reinterpret_cast<PyObject*>(&type)));
}

}  // namespace kernels
