// The component record: construction, heat capacities, and the dispatch of a conductivity
// call to the liquid, dilute-gas or dense-gas computation.
#include "Conductivity.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

#include "checks.h"
#include "constants.h"

namespace conductivity_model {
namespace {

// The five constant lists after Tc: one value per component, as Tc has.
void require_constant_list(const std::vector<double>& list, const char* name, std::size_t ncomps) {
    require_length(list, ncomps, name, "holds", "value", "values",
                   [ncomps] { return "Tc holds " + std::to_string(ncomps) + " (one per component)"; });
}

}  // namespace
}  // namespace conductivity_model

namespace cc = conductivity_model::constants;
using conductivity_model::components_phrase;
using conductivity_model::require_constant_list;
using conductivity_model::require_fractions;
using conductivity_model::require_per_component;

Conductivity::Conductivity(std::vector<double> Tc_, std::vector<double> Vc_, std::vector<double> Zc_,
                           std::vector<double> omega_, std::vector<double> M_, std::vector<double> Tb_) {
    // Tc sets the component count that the other five lists are checked against. It is read here
    // because Tc_ is moved from further down, and the checks come before any member is filled.
    const std::size_t n = Tc_.size();
    require_constant_list(Vc_, "Vc", n);
    require_constant_list(Zc_, "Zc", n);
    require_constant_list(omega_, "omega", n);
    require_constant_list(M_, "M", n);
    require_constant_list(Tb_, "Tb", n);

    Tc = std::move(Tc_);
    Vc = std::move(Vc_);
    Zc = std::move(Zc_);
    omega = std::move(omega_);
    M = std::move(M_);
    Tb = std::move(Tb_);
    ncomps = static_cast<int>(n);

    // From here on only the members may be read: the parameters have been moved from.
    Pc.reserve(n);
    Cv.reserve(n);
    dCvdT.reserve(n);
    for (int i = 0; i < ncomps; ++i) {
        // The definition Zc = Pc Vc / (R Tc) solved for Pc. In K and m3/mol, with R about 8.314
        // J/(mol K), methane's 190.56, 9.86e-5 and 0.286 give about 4.6e6 Pa.
        Pc.push_back(((Tc[i] * cc::R) * Zc[i]) / Vc[i]);
        // Zeros give both heat-capacity lists their full length, since the setters assign by index
        // and never resize.
        Cv.push_back(0.0);
        dCvdT.push_back(0.0);
    }
}

void Conductivity::set_Cv(std::vector<double> values) {
    // Checked before the first write, as the loop indexes both lists up to ncomps.
    require_per_component(values, ncomps, "set_Cv", "received", "value", "values");
    for (int i = 0; i < ncomps; ++i) Cv[i] = values[i];
}

void Conductivity::set_dCvdT(std::vector<double> values) {
    require_per_component(values, ncomps, "set_dCvdT", "received", "value", "values");
    for (int i = 0; i < ncomps; ++i) dCvdT[i] = values[i];
}

double Conductivity::dkdT(double, double, const std::vector<double>&, int) const {
    throw std::logic_error("Not implemented properly! Math needs debugging.");
}

// Key 1 means liquid, where rho is not used; key 2 means gas, where T and rho choose between the
// dilute and dense computations. The key is tested before the fractions, so a bad key is reported
// first.
double Conductivity::conductivity(double T, double rho, const std::vector<double>& x, int phase_key) const {
    if (phase_key != 1 && phase_key != 2) throw std::invalid_argument("Bad phase key!");
    require_fractions(x, ncomps);
    if (phase_key == 1) return liquid_mixture(T, x);

    return cc::dilute_gas(T, rho) ? dilute_gas_mixture(T, rho, x) : dense_gas_mixture(T, rho, x);
}

// Accepts 0 to ncomps - 1: with two components, 1 passes while -1 and 2 throw.
void Conductivity::check_index(int k) const {
    if (k < 0 || k >= ncomps) {
        throw std::out_of_range("component index " + std::to_string(k) + " is outside a mixture of " +
                                components_phrase(ncomps) + ".");
    }
}
