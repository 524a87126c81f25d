// The Python module Conductivity: its docstring and the class cpp_Conductivity, nothing else.
// The translation of C++ exceptions is pybind11's own; the conversions of numbers and lists,
// the check of `self` and the refusal to pickle are the headers beside this.
#include <pybind11/pybind11.h>

#include <utility>
#include <vector>

#include "Conductivity.h"
#include "constructed_self.h"
#include "number_casters.h"
#include "pickle_refusal.h"
#include "sequence_caster.h"

namespace py = pybind11;

namespace {

using List = std::vector<double>;

// __init__ builds the model only if the instance is still unconstructed once its six lists
// are converted. Converting runs the caller's Python code (__float__, __len__, __getitem__,
// another thread): if another __init__ of the same instance completed meanwhile, this one
// discards what it converted and leaves the instance as the first made it, as a second
// __init__ on a constructed object always does. Storing a second model would leave the
// instance registered under one object and holding another (an abort when it is freed).
void construct(py::detail::value_and_holder& instance, List Tc, List Vc, List Zc, List omega, List M, List Tb) {
    if (instance.instance_registered() || instance.holder_constructed()) {
        return;
    }
    instance.value_ptr() =
        new Conductivity(std::move(Tc), std::move(Vc), std::move(Zc), std::move(omega), std::move(M), std::move(Tb));
    // Registered and owned at once, before any Python code can run again.
    instance.type->init_instance(instance.inst, nullptr);
}

void define(py::module_& m) {
    m.doc() = "Is this documentation? This is documentation.";

    py::class_<Conductivity> cls(m, "cpp_Conductivity");
    cls.def("__init__", &construct, py::detail::is_new_style_constructor())
        .def("conductivity",
             [](ConstructedSelf self, Real T, Real rho, const List& x, PhaseKey phase_key) {
                 return self.get().conductivity(T.value, rho.value, x, phase_key.value);
             })
        .def("dkdT", [](ConstructedSelf self, Real T, Real rho, const List& x,
                        PhaseKey phase_key) { return self.get().dkdT(T.value, rho.value, x, phase_key.value); })
        .def("set_Cv", [](ConstructedSelf self, List values) { self.get().set_Cv(std::move(values)); })
        .def("set_dCvdT", [](ConstructedSelf self, List values) { self.get().set_dCvdT(std::move(values)); });
    pickle_refusal::install(cls);
    // pybind11 3 gives every class a method through which other extension modules fetch the
    // C++ object; nothing here needs it, and the class keeps exactly its five members.
    if (py::hasattr(cls, "_pybind11_conduit_v1_")) {
        py::delattr(cls, "_pybind11_conduit_v1_");
    }
}

// Single-phase initialisation, as with pybind11 2: the interpreter keeps a copy of the module's
// namespace, so importlib.reload and an import after `del sys.modules["Conductivity"]` give
// the module its class back even when a caller deleted it. (pybind11 3's PYBIND11_MODULE
// initialises in two phases and returns its cached module instead.)
py::module_::module_def module_definition;

}  // namespace

PYBIND11_PLUGIN_IMPL(Conductivity) {
    PYBIND11_CHECK_PYTHON_VERSION
    PYBIND11_ENSURE_INTERNALS_READY
    auto m = py::module_::create_extension_module("Conductivity", nullptr, &module_definition);
    try {
        define(m);
        return m.ptr();
    }
    PYBIND11_CATCH_INIT_EXCEPTIONS
    return nullptr;
}
