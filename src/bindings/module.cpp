// The Python module Conductivity: its docstring and the class cpp_Conductivity, nothing else.
// Argument conversion and the translation of C++ exceptions are pybind11's own; the list
// conversion, the check of `self` and the refusal to pickle are the three headers beside this.
#include <pybind11/pybind11.h>

#include <utility>
#include <vector>

#include "Conductivity.h"
#include "constructed_self.h"
#include "pickle_refusal.h"
#include "sequence_caster.h"

namespace py = pybind11;

PYBIND11_MODULE(Conductivity, m) {
    m.doc() = "Is this documentation? This is documentation.";

    using List = std::vector<double>;
    py::class_<Conductivity> cls(m, "cpp_Conductivity");
    cls.def(py::init<List, List, List, List, List, List>())
        .def("conductivity", [](ConstructedSelf self, double T, double rho, const List& x, int phase_key) {
            return self.get().conductivity(T, rho, x, phase_key);
        })
        .def("dkdT", [](ConstructedSelf self, double T, double rho, const List& x, int phase_key) {
            return self.get().dkdT(T, rho, x, phase_key);
        })
        .def("set_Cv", [](ConstructedSelf self, List values) { self.get().set_Cv(std::move(values)); })
        .def("set_dCvdT", [](ConstructedSelf self, List values) { self.get().set_dCvdT(std::move(values)); });
    pickle_refusal::install(cls);
}
