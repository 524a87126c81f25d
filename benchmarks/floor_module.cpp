// The floor of a call: a method with the argument types of conductivity (two floats, a list
// of floats taken by const reference, an int) that does nothing. Its cost is that of crossing
// from Python into C++. Its arguments go through the module's own conversions, the headers
// the module itself includes, so that the floor converts exactly as the module does.
#include <pybind11/pybind11.h>

#include <vector>

#include "../src/bindings/sequence_caster.h"

// Where the binding converts the floats and the phase key by its own rules, the floor takes
// the same argument types; else they are pybind11's double and int, as the module's are.
#if __has_include("../src/bindings/number_casters.h")
#include "../src/bindings/number_casters.h"
using FloatArgument = Real;
using KeyArgument = PhaseKey;
#else
using FloatArgument = double;
using KeyArgument = int;
#endif

namespace py = pybind11;

struct Floor {
    double conductivity(FloatArgument, FloatArgument, const std::vector<double>&, KeyArgument) const { return 0.0; }
};

PYBIND11_MODULE(conductivity_floor, m) {
    py::class_<Floor>(m, "Floor").def(py::init<>()).def("conductivity", &Floor::conductivity);
}
