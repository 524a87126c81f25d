// The facts of one state (see facts.h), in the order of operations of the Python path that
// worded them before (Kay's rule as mole-fraction sums in component order).
#include "facts.h"

#include <cmath>

#include "constants.h"  // the model's
#include "poling_cp.h"

namespace kernels {

// Turns one state's temperature, density and composition into a region, a correlation and bit
// flags, judged against Limits. state_facts drives the rest: it settles the region first, because
// a gas component's refusal can depend on it, then flags each present component and sums fractions
// into state flags. The correlation comes near the end, and the past_any_liquid test reads it.
// Results go into the caller's StateFacts; the one thing kept between calls is the table of limit
// names, built on first use.
const std::vector<std::pair<std::string, double Limits::*>>& Limits::fields() {
    static const std::vector<std::pair<std::string, double Limits::*>> names{
#define KERNELS_LIMIT_NAME(name) {#name, &Limits::name},
        KERNELS_LIMITS(KERNELS_LIMIT_NAME)
#undef KERNELS_LIMIT_NAME
    };
    return names;
}

double reduced_density(const FactsRecord& record, double rho, const double* x) {
    double Vc_mix = 0.0;
    // x needs an entry for each Vc and is not normalised here. Fractions 0.5 and 0.5 with Vc 1e-4
    // and 3e-4 give 2e-4, so rho 10000 returns 2.
    for (std::size_t i = 0; i < record.Vc.size(); ++i) Vc_mix += x[i] * record.Vc[i];
    return rho * Vc_mix;
}

bool denser_than_any_liquid(const FactsRecord& record, const Limits& limits, double rho, const double* x) {
    return reduced_density(record, rho, x) > limits.highest_reduced_density;
}

bool refused_component(const FactsRecord& record, std::size_t i, double T, bool liquid, Region region) {
    // A liquid's refusal ignores T and region. The size checks here and below let an empty vector
    // mean nowhere refused.
    if (liquid) return i < record.refused_liquid.size() && record.refused_liquid[i];
    if (i < record.refused_gas_from_T.size() && T >= record.refused_gas_from_T[i]) return true;
    // The region's code is the bit position: near_critical, code 3, tests mask 8.
    const std::uint32_t region_bit = 1u << static_cast<unsigned>(region);
    return i < record.refused_gas_regions.size() && (record.refused_gas_regions[i] & region_bit) != 0;
}

bool state_refused(const FactsRecord& record, const Limits& limits, double T, const double* x, bool liquid,
                   Region region) {
    double fraction = 0.0;
    for (std::size_t i = 0; i < record.Tc.size(); ++i) {
        if (x[i] > 0.0 && refused_component(record, i, T, liquid, region)) fraction += x[i];
    }
    // Without the first test, a refused_fraction of 0 would refuse states that have no refused
    // component.
    return fraction > 0.0 && fraction >= limits.refused_fraction;
}

Region region_at(const Limits& limits, double reduced_T, double reduced_rho, bool liquid, bool band) {
    if (liquid) return reduced_T < limits.liquid_reduced_T_split ? Region::liquid_low_T : Region::liquid_high_T;
    // Tested before the band, so a gas inside both is near_critical. The bounds are inclusive, and
    // a NaN density fails every test here and ends as high_density.
    if (limits.near_critical_T_low <= reduced_T && reduced_T <= limits.near_critical_T_high &&
        limits.near_critical_rho_low <= reduced_rho && reduced_rho <= limits.near_critical_rho_high) {
        return Region::near_critical;
    }
    if (band && limits.near_critical_band_T_low <= reduced_T && reduced_T <= limits.near_critical_band_T_high &&
        reduced_rho >= limits.near_critical_band_rho) {
        return Region::near_critical_band;
    }
    if (reduced_rho < limits.low_density_limit) return Region::low_density;
    return reduced_rho <= limits.high_density_limit ? Region::moderate_density : Region::high_density;
}

Region region_of(const FactsRecord& record, const Limits& limits, double T, double rho, const double* x,
                 bool liquid) {
    double Tc_mix = 0.0, Vc_mix = 0.0;
    for (std::size_t i = 0; i < record.Tc.size(); ++i) {
        Tc_mix += x[i] * record.Tc[i];
        Vc_mix += x[i] * record.Vc[i];
    }
    // band keeps its default of true, so a gas can come out as near_critical_band.
    return region_at(limits, T / Tc_mix, rho * Vc_mix, liquid);
}

Correlation correlation_of(double T, double rho, int phase_key, bool low_pressure) {
    // The liquid key wins even when low_pressure is set; any other key is treated as a gas.
    if (phase_key == 1) return Correlation::liquid;
    return low_pressure || conductivity_model::constants::dilute_gas(T, rho) ? Correlation::dilute_gas
                                                                               : Correlation::dense_gas;
}

void state_facts(const FactsRecord& record, const Limits& limits, double T, double rho, const double* x,
                 int phase_key, const double* Cv, double p, bool low_pressure, StateFacts& into) {
    const std::size_t n = record.Tc.size();
    const bool liquid = phase_key == 1;
    // Clears flags left from an earlier state; absent components stay 0.
    into.components.assign(n, 0);
    std::uint32_t state = low_pressure ? low_pressure_rule : 0u;
    double not_for_fraction = 0.0, monatomic_fraction = 0.0;  // summed in component order
    into.region = region_of(record, limits, T, rho, x, liquid);
    for (std::size_t i = 0; i < n; ++i) {
        // Written as a negation so that a NaN fraction is skipped too.
        if (!(x[i] > 0.0)) continue;
        std::uint8_t facts = component::present;
        if (record.not_for[i]) facts |= component::not_for;
        if (std::fabs(Cv[i] / gas_constant - limits.monatomic_Cv) < limits.monatomic_Cv_tolerance) {
            facts |= component::monatomic;
        }
        if (T < limits.lowest_reduced_T * record.Tc[i]) facts |= component::too_cold;
        if (T > limits.highest_reduced_T * record.Tc[i]) facts |= component::too_hot;
        if (T > record.Tc[i]) facts |= component::above_Tc;
        if (record.Tb[i] < limits.liquefied_gas_Tb) facts |= component::boils_below_limit;
        if (refused_component(record, i, T, liquid, into.region)) facts |= component::refused;
        into.components[i] = facts;
        if (facts & component::not_for) not_for_fraction += x[i];
        if (facts & component::monatomic) monatomic_fraction += x[i];
        // One present component sets these state flags, however small its fraction.
        if (facts & component::too_cold) state |= too_cold;
        if (facts & component::too_hot) state |= too_hot;
        // above_Tc is recorded for gases as well, but marks the state only when it is a liquid.
        if (liquid && (facts & component::above_Tc)) state |= liquid_above_Tc;
        if (liquid && (facts & component::boils_below_limit)) state |= liquefied_gas;
    }
    // The sum is judged, not each component: 0.004 and 0.007 together reach a limit of 0.01 that
    // neither reaches alone.
    if (not_for_fraction > 0.0 && not_for_fraction >= limits.trace_fraction) state |= not_for;
    if (monatomic_fraction > 0.0 && monatomic_fraction >= limits.monatomic_note_fraction) state |= monatomic;
    if (state_refused(record, limits, T, x, liquid, into.region)) state |= refused;
    if (into.region == Region::near_critical) state |= near_critical;
    if (into.region == Region::near_critical_band) state |= near_critical_band;
    if (p > limits.peng_robinson_pressure_limit) state |= above_pressure_limit;  // false for NaN
    into.correlation = correlation_of(T, rho, phase_key, low_pressure);
    if (into.correlation == Correlation::dense_gas && denser_than_any_liquid(record, limits, rho, x)) {
        state |= past_any_liquid;
    }
    // Replaces the whole word, so flags not computed here, such as density_note, must be added
    // after this call.
    into.state = state;
}

}  // namespace kernels
