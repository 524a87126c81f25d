// The floor of a call: a method with the argument types of conductivity (two floats, a list
// of floats, an int) that does nothing. Its cost is that of crossing from Python into C++.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <vector>

namespace py = pybind11;

struct Floor {
    double conductivity(double, double, std::vector<double>, int) const { return 0.0; }
};

PYBIND11_MODULE(conductivity_floor, m) {
    py::class_<Floor>(m, "Floor").def(py::init<>()).def("conductivity", &Floor::conductivity);
}
