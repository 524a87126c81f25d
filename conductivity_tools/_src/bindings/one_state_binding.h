// conductivity_tools._kernels.OneState: the one-state call and the facts of a state, as numbers
// and flags; conductivity_tools/words.py writes every message.
#pragma once

#include <pybind11/pybind11.h>

#include <vector>

#include "facts.h"

namespace kernels {

struct OneStateCall;

// What the state of a one-state call is given by besides T and x: a pressure (OneState.conductivity)
// or a molar density (OneState.conductivity_at_density).
enum class StateGiven { pressure = 0, density = 1 };

void define_one_state(pybind11::module_& m);

// The limits of the facts from a dict by name (conductivity_tools.limits.COMPILED): every name
// of Limits::fields() once, or KeyError / ValueError.
Limits limits_of(const pybind11::dict& given);

// The record the facts read, as OneState takes it: the constants, the components the method is
// not for (a sequence of truth values), and the refusal tables (None: nowhere).
FactsRecord facts_record_of(const std::vector<double>& Tc, const std::vector<double>& Vc,
                            const std::vector<double>& Tb, const pybind11::object& not_for,
                            const pybind11::object& refused_liquid, const pybind11::object& refused_gas_from_T,
                            const pybind11::object& refused_gas_regions);

// The object that `method` calls, where it is the bound OneState.conductivity (pressure) or
// OneState.conductivity_at_density (density) of a constructed OneState; else nullptr. Reads
// pointers only: no Python code runs, no error is set. The interpreter lock is held.
OneStateCall* bound_one_state_call(PyObject* method, StateGiven by);

// The answer of the one-state call at T, p or rho (`given`), mole fractions x and phase_key, as
// the binding's call finds it, where that answer is a float alone (nothing is remarkable about
// the state): a new reference. nullptr, with no error set, where the binding's call would give
// anything else (None, the tuple of facts, or a C++ exception); nullptr with MemoryError set
// where the float cannot be made. An answer with something to say is held for the binding's
// next call of the same state (the def's), which then takes it as found. Runs no Python code:
// the interpreter lock held throughout guards the call's scratch (its fractions and answer), as
// it does for the binding.
PyObject* plain_answer(OneStateCall& call, PyObject* T, PyObject* given, PyObject* x, int phase_key,
                       StateGiven by) noexcept;

}  // namespace kernels
