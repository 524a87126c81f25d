// The Python module Conductivity: its docstring and the class cpp_Conductivity, nothing else.
// Argument conversion and the translation of C++ exceptions are pybind11's own.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <vector>

#include "Conductivity.h"

namespace py = pybind11;

PYBIND11_MODULE(Conductivity, m) {
    m.doc() = "Is this documentation? This is documentation.";

    using List = std::vector<double>;
    py::class_<Conductivity>(m, "cpp_Conductivity")
        .def(py::init<List, List, List, List, List, List>())
        .def("conductivity", &Conductivity::conductivity)
        .def("dkdT", &Conductivity::dkdT)
        .def("set_Cv", &Conductivity::set_Cv)
        .def("set_dCvdT", &Conductivity::set_dCvdT);
}
