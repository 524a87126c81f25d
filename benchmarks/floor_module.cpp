// The floor of a call: a method with the argument types of conductivity (two floats, a list
// of floats taken by const reference, a phase key) that does nothing. Its cost is that of
// crossing from Python into C++. Its arguments go through the module's own conversions, the
// headers the module itself includes, so that the floor converts exactly as the module does.
#include <pybind11/pybind11.h>

#include <vector>

#include "../src/bindings/number_casters.h"
#include "../src/bindings/sequence_caster.h"

namespace py = pybind11;

struct Floor {
    double conductivity(Real, Real, const std::vector<double>&, PhaseKey) const { return 0.0; }
};

PYBIND11_MODULE(conductivity_floor, m) {
    py::class_<Floor>(m, "Floor").def(py::init<>()).def("conductivity", &Floor::conductivity);
}
