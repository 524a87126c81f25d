// conductivity_tools._kernels.conductivities: the arguments checked and turned into views, the
// states cut into contiguous ranges, the ranges run (on threads when asked), errors reported
// as a serial loop over the module would meet them.
#pragma once

#include <pybind11/pybind11.h>

#include <vector>

namespace kernels {

struct ConductivitiesArguments {
    std::vector<double> Tc, Vc, Zc, omega, M, Tb;  // K, m3/mol, -, -, kg/mol, K
    pybind11::object T, rho, x;                    // K, mol/m3, mole fractions
    int phase_key = 2;                             // 1 liquid, 2 gas
    pybind11::object cv;                           // a PolingPolynomials, or a Cv table, J/(mol K)
    pybind11::object cv_T;                         // the table's temperatures, K, or None
    pybind11::object threads;                      // a whole number >= 1
    pybind11::object out;                          // W/(m K), or None
    // With the facts (limits given): what the one-state call takes besides the constants.
    pybind11::object not_for, limits, refused_liquid, refused_gas_from_T, refused_gas_regions;
    pybind11::object p;                            // Pa, one per state (Peng-Robinson's), or None
    bool low_pressure = false;
};

// The output array (the one given, or a new numpy array); with the facts, the tuple (out,
// flags, region, correlation, components) of it and the new numpy arrays of the facts.
pybind11::object conductivities(ConductivitiesArguments arguments);

// conductivity_tools._kernels.conductivities, over conductivities().
void define_conductivities(pybind11::module_& m);

}  // namespace kernels
