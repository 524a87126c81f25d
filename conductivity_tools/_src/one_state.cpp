// The one-state path (see one_state.h). Every test below is one of the Python path's, with its
// numbers and its order of operations: conductivity_tools/inputs.py (fractions, Cp), scope.py
// (regions, ranges), mixture.py (a liquid above Tc) and rules.py (which rule answers).
#include "one_state.h"

#include <cmath>
#include <exception>
#include <utility>

#include "python_math.h"

namespace kernels {
namespace {

constexpr double fraction_tolerance = 1e-6;
const double lowest_Cp = 2.5 * gas_constant * 0.99;  // J/(mol K): no ideal gas has less than 2.5 R
constexpr double liquefied_gas_Tb = 273.15;          // K
constexpr double monatomic_Cv = 1.5;                 // Cv / R of a monatomic ideal gas
constexpr double lowest_reduced_T = 0.2, highest_reduced_T = 6.0;
constexpr double peng_robinson_pressure_limit = 1e8;  // Pa
constexpr double near_critical_T[2] = {0.97, 1.03};
constexpr double near_critical_rho[2] = {0.7, 1.5};
constexpr double dilute_limit = 1.0;  // Pa of ideal-gas pressure
constexpr double highest_reduced_rho = 4.0;  // rho / rho_c on the dense rule: denser than any liquid

}  // namespace

OneState::OneState(OneStateRecord record)
    : record_(std::move(record)),
      solver_(record_.Tc, record_.Vc, record_.Zc, record_.omega, record_.kij),
      model_(record_.Tc, record_.Vc, record_.Zc, record_.omega, record_.M, record_.Tb),
      cv_(record_.Tc.size()) {}

bool OneState::fractions_hold(const std::vector<double>& x) const {
    double total = 0.0;
    for (const double value : x) {
        if (!(value >= 0.0 && std::isfinite(value))) return false;
        total += value;
    }
    return !(std::fabs(total - 1.0) > fraction_tolerance);
}

bool OneState::Cv_holds(double T) {
    for (std::size_t k = 0; k < size(); ++k) {
        if (T < record_.Cp_T_min[k] || T > record_.Cp_T_max[k]) return false;
    }
    if (holds_cv_ && T == T_of_cv_) return true;
    for (std::size_t k = 0; k < size(); ++k) {
        const double cp = record_.cp.cp(k, T);
        if (!(cp >= lowest_Cp && std::isfinite(cp))) return false;
    }
    record_.cp.fill(T, cv_);
    model_.set_Cv(cv_);
    holds_cv_ = true;
    T_of_cv_ = T;
    return true;
}

bool OneState::only_scope_notes(double T, double rho, const std::vector<double>& x, int phase_key,
                                OneStateAnswer& answer) const {
    const std::size_t n = size();
    const bool liquid = phase_key == 1;
    const bool dense = !liquid && !((gas_constant * rho) * T < dilute_limit);
    std::size_t present = 0;
    bool scope = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!(x[i] > 0.0)) continue;
        ++present;
        if (liquid && T > record_.Tc[i]) return false;  // a range note
        if (T < lowest_reduced_T * record_.Tc[i]) return false;
        if (T > highest_reduced_T * record_.Tc[i] && !record_.not_for[i]) return false;
        if (i >= 64) return false;  // beyond the masks: the Python path writes the notes
        answer.present |= std::uint64_t{1} << i;
        scope = scope || record_.not_for[i] || (liquid && record_.Tb[i] < liquefied_gas_Tb);
        if (std::fabs(cv_[i] / 8.31446261815324 - monatomic_Cv) < 0.01) answer.monatomic |= std::uint64_t{1} << i;
    }
    if (!(dense && present > 1)) answer.monatomic = 0;
    answer.scope_notes = scope || answer.monatomic != 0;
    if (!dense && n > 2) return false;  // a two-component rule: the present components' own object
    if (!liquid) {  // the accuracy map's near-critical region, by Kay's rule
        double Tc_mix = 0.0, Vc_mix = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            Tc_mix += x[i] * record_.Tc[i];
            Vc_mix += x[i] * record_.Vc[i];
        }
        const double reduced_T = T / Tc_mix, reduced_rho = rho * Vc_mix;
        if (dense && reduced_rho > highest_reduced_rho) return false;  // a range note
        if (near_critical_T[0] <= reduced_T && reduced_T <= near_critical_T[1] && near_critical_rho[0] <= reduced_rho &&
            reduced_rho <= near_critical_rho[1]) {
            return false;
        }
    }
    return true;
}

std::optional<OneStateAnswer> OneState::conductivity(double T, double p, const std::vector<double>& x, int phase_key) {
    if (!(std::isfinite(T) && T > 0.0) || !(std::isfinite(p) && p > 0.0) || p > peng_robinson_pressure_limit) {
        return std::nullopt;
    }
    if (x.size() != size() || !fractions_hold(x) || (phase_key != 1 && phase_key != 2)) return std::nullopt;
    const Phase phase = phase_key == 1 ? Phase::liquid : Phase::gas;
    const DensityResult found = solver_.density(T, p, x.data(), phase, &parameters_);
    if (found.code > DensityCode::supercritical || found.notes != 0) return std::nullopt;
    return answer_at(T, found.rho, x, phase_key);
}

std::optional<OneStateAnswer> OneState::conductivity_at_density(double T, double rho, const std::vector<double>& x,
                                                                int phase_key) {
    if (!(std::isfinite(T) && T > 0.0) || !(std::isfinite(rho) && rho >= 0.0)) return std::nullopt;
    if (x.size() != size() || !fractions_hold(x) || (phase_key != 1 && phase_key != 2)) return std::nullopt;
    return answer_at(T, rho, x, phase_key);
}

std::optional<OneStateAnswer> OneState::answer_at(double T, double rho, const std::vector<double>& x, int phase_key) {
    OneStateAnswer answer;
    if (!Cv_holds(T) || !only_scope_notes(T, rho, x, phase_key, answer)) return std::nullopt;
    try {
        answer.value = model_.conductivity(T, rho, x, phase_key);
        if (std::isinf(answer.value)) return std::nullopt;  // the Python path refuses a state without a finite value
        return answer;
    } catch (const std::exception&) {
        return std::nullopt;  // the Python path raises the model's error with its text
    }
}

}  // namespace kernels
