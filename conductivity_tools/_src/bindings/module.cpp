// conductivity_tools._kernels: the companion's compiled part. The heat capacity polynomials
// (PolingCp), the many-state loop (conductivities), the Peng-Robinson densities (PengRobinson)
// and the one-state call (OneState, OneStateMethod) over the model's C++ class, linked
// statically; the Conductivity Python module is not involved. Each bound class has its own file
// beside this one; the C++ they bind (conductivity_tools/_src) knows nothing of Python.
#include <pybind11/pybind11.h>

#include "conductivities_binding.h"
#include "one_state_binding.h"
#include "one_state_method.h"
#include "peng_robinson_binding.h"
#include "poling_cp_binding.h"

namespace {

const char* const module_doc = R"(The companion's compiled part: ideal-gas heat capacity polynomials and the
many-state loop of the thermal conductivity, over the model's C++ class.

Units: K, mol/m3, m3/mol, kg/mol, J/(mol K), W/(m K). Arrays are taken through the buffer
protocol (numpy arrays, memoryviews, array.array('d')) as they are: float64 in native byte
order, any strides (numpy.broadcast_to views included), never copied or converted.

PolingCp(coefficients, T_min, T_max)
    Cp/R = a0 + a1 T + a2 T^2 + a3 T^3 + a4 T^4 per component, with its fitted range.
conductivities(Tc, Vc, Zc, omega, M, Tb, T, rho, x, phase_key, cv, *, cv_T=None, threads=1, out=None,
               not_for=None, limits=None, refused_liquid=None, refused_gas_from_T=None,
               refused_gas_regions=None, p=None, low_pressure=False)
    Thermal conductivity of every state, bit for bit the bare module's conductivity(); with
    limits, each state's facts beside it, as the one-state call finds them.
__version__
    The package version, written at build time.)";

}  // namespace

PYBIND11_MODULE(_kernels, m) {
    m.doc() = module_doc;
    m.attr("__version__") = CONDUCTIVITY_VERSION;
    kernels::define_polynomials(m);
    kernels::define_conductivities(m);
    kernels::define_density(m);
    kernels::define_one_state(m);
    kernels::define_one_state_method(m);
}
