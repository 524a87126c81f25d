// conductivity_tools._kernels.OneStateMethod: Mixture.conductivity as its class holds it. The
// plain call, instance.conductivity(T, x, p=...) or (T, x, rho=...) with every other argument
// at its default, is answered here where the record's one-state call is compiled and answers
// with a float alone; any other call runs the Python function it wraps, with the arguments as
// given, so that its checks, errors and warnings (and the caller's line they name) are its own.
// Where the one-state call found something to say about the state, the def's own call of it
// takes that answer as found (plain_answer), so that the state is found once.
#pragma once

#include <pybind11/pybind11.h>

namespace kernels {

void define_one_state_method(pybind11::module_& m);

}  // namespace kernels
