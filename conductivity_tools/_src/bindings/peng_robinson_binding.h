// conductivity_tools._kernels.PengRobinson: the Peng-Robinson density of one state or of arrays
// of states, as codes and numbers; conductivity_tools/density.py writes every message.
#pragma once

#include <pybind11/pybind11.h>

namespace kernels {

void define_density(pybind11::module_& m);

}  // namespace kernels
