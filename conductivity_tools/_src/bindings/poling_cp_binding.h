// conductivity_tools._kernels.PolingCp: the ideal-gas heat capacity polynomials of poling_cp.h,
// with their pickling.
#pragma once

#include <pybind11/pybind11.h>

namespace kernels {

void define_polynomials(pybind11::module_& m);

}  // namespace kernels
