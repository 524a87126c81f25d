// The one-state path (see one_state.h): the checks that tell a state from arguments Python's
// own checks must word (conductivity_tools/inputs.py), the density, Cv and the facts.
#include "one_state.h"

#include <cmath>
#include <exception>
#include <limits>
#include <utility>

namespace kernels {

// The record is moved into record_ first and the other members read record_, not the emptied
// parameter. C++ initialises members in the order of their declaration, so record_ must be
// declared ahead of them.
OneState::OneState(OneStateRecord record, Limits limits)
    : record_(std::move(record)),
      facts_record_{record_.Tc, record_.Vc, record_.Tb, record_.not_for, record_.refused_liquid,
                    record_.refused_gas_from_T, record_.refused_gas_regions},
      limits_(limits),
      solver_(record_.Tc, record_.Vc, record_.Zc, record_.omega, record_.kij),
      model_(record_.Tc, record_.Vc, record_.Zc, record_.omega, record_.M, record_.Tb),
      cv_(record_.Tc.size()) {}

bool OneState::fractions_hold(const std::vector<double>& x) const {
    double total = 0.0;
    for (const double value : x) {
        if (!(value >= 0.0 && std::isfinite(value))) return false;
        total += value;
    }
    // An empty x sums to 0, which is 1 away from the required total.
    return !(std::fabs(total - 1.0) > limits_.fraction_tolerance);
}

std::uint32_t OneState::Cv_at(double T, bool liquid) {
    if (!record_.cp) return Cp_not_compiled;
    if (liquid) return liquid_Cv_at(T);
    for (std::size_t k = 0; k < size(); ++k) {
        if (T < record_.Cp_T_min[k] || T > record_.Cp_T_max[k]) return Cp_outside;
    }
    if (holds_cv_ && !liquid_cv_ && T == T_of_cv_) return 0;
    holds_cv_ = false;  // cv_ is written as each Cp is checked: each polynomial evaluated once
    for (std::size_t k = 0; k < size(); ++k) {
        const double cp = record_.cp->cp(k, T);
        if (!(cp >= limits_.lowest_Cp && std::isfinite(cp))) return Cp_low;
        cv_[k] = cp - gas_constant;  // PolingPolynomials::cv's steps
    }
    model_.set_Cv(cv_);
    holds_cv_ = true;
    liquid_cv_ = false;
    T_of_cv_ = T;
    return 0;
}

// The liquid rule (Sato-Riedel with Filippov) takes no Cv: a component's Cv is its Cp's where T
// lies in the Cp's range and the Cp is one (the facts' monatomic mark reads it), NaN otherwise,
// as conductivity_tools.heat_capacity.liquid_Cv gives it.
std::uint32_t OneState::liquid_Cv_at(double T) {
    if (holds_cv_ && liquid_cv_ && T == T_of_cv_) return 0;
    for (std::size_t k = 0; k < size(); ++k) {
        const bool in_range = !(T < record_.Cp_T_min[k] || T > record_.Cp_T_max[k]);
        const double cp = in_range ? record_.cp->cp(k, T) : std::numeric_limits<double>::quiet_NaN();
        cv_[k] = cp >= limits_.lowest_Cp && std::isfinite(cp) ? cp - gas_constant
                                                              : std::numeric_limits<double>::quiet_NaN();
    }
    model_.set_Cv(cv_);
    holds_cv_ = true;
    liquid_cv_ = true;
    T_of_cv_ = T;
    return 0;
}

bool OneState::conductivity(double T, double p, const std::vector<double>& x, int phase_key,
                            OneStateAnswer& answer) {
    // False hands the arguments back to Python unanswered. Writing the tests as negations rejects
    // NaN too.
    if (!(std::isfinite(T) && T > 0.0) || !(std::isfinite(p) && p > 0.0)) return false;
    if (!temperature_taken(T) || p > limits_.highest_pressure) return false;  // Python refuses it
    if (x.size() != size() || !fractions_hold(x) || (phase_key != 1 && phase_key != 2)) return false;
    const Phase phase = phase_key == 1 ? Phase::liquid : Phase::gas;
    answer.density = solver_.density(T, p, x.data(), phase, &parameters_);
    // Relies on the order of the enum: codes after supercritical are failures, with no density to
    // go on with. The call still counts as answered.
    if (answer.density.code > DensityCode::supercritical) {
        answer.facts.state = density_error;
        return true;
    }
    answer_at(T, answer.density.rho, x, phase_key, p, answer);
    // Added after answer_at(), which may assign the state outright and would wipe a note set
    // earlier.
    if (answer.density.notes != 0) answer.facts.state |= density_note;
    return true;
}

bool OneState::conductivity_at_density(double T, double rho, const std::vector<double>& x, int phase_key,
                                       OneStateAnswer& answer) {
    // A density of zero is accepted here, while a pressure of zero is not accepted above.
    if (!(std::isfinite(T) && T > 0.0) || !(std::isfinite(rho) && rho >= 0.0)) return false;
    if (!temperature_taken(T)) return false;  // Python refuses it
    if (x.size() != size() || !fractions_hold(x) || (phase_key != 1 && phase_key != 2)) return false;
    answer.density = DensityResult{rho, DensityCode::gas, 0, 0.0};
    // NaN stands for the pressure, which is not known on this path.
    answer_at(T, rho, x, phase_key, std::numeric_limits<double>::quiet_NaN(), answer);
    return true;
}

void OneState::answer_at(double T, double rho, const std::vector<double>& x, int phase_key, double p,
                         OneStateAnswer& answer) {
    const std::uint32_t Cp_fact = Cv_at(T, phase_key == 1);
    if (Cp_fact != 0) {
        answer.facts.state = Cp_fact;
        return;
    }
    state_facts(facts_record_, limits_, T, rho, x.data(), phase_key, cv_.data(), p, false, answer.facts);
    if (answer.facts.correlation != Correlation::dense_gas && size() > 2) {
        answer.facts.state |= two_component_rule;  // the present components' own object answers
        return;
    }
    try {
        answer.value = model_.conductivity(T, rho, x, phase_key);
        if (std::isinf(answer.value)) answer.facts.state |= no_finite_value;  // Python refuses it
    } catch (const std::exception&) {
        answer.facts.state |= model_error;  // Python raises the model's error with its text
    }
}

}  // namespace kernels
