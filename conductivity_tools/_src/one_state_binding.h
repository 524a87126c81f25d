// conductivity_tools._kernels.OneState: the one-state call and the facts of a state, as numbers
// and flags; conductivity_tools/words.py writes every message.
#pragma once

#include <pybind11/pybind11.h>

namespace kernels {

void define_one_state(pybind11::module_& m);

}  // namespace kernels
