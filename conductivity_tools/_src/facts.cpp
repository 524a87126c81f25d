// The facts of one state (see facts.h), in the order of operations of the Python path that
// worded them before (Kay's rule as mole-fraction sums in component order).
#include "facts.h"

#include <cmath>

#include "poling_cp.h"

namespace kernels {

// One state is sorted into a region and a correlation, and what is notable about it is collected
// as bit flags. state_facts is the main path: it fixes the region first, because the refusal of a
// gas component depends on it, then walks the components once and derives the state-wide flags
// from their facts and summed fractions. The smaller functions can also be called alone and give
// the same judgement. Fractions and Cv arrive as bare pointers, so the caller must supply one
// value per component.
const std::vector<std::pair<std::string, double Limits::*>>& Limits::fields() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. A new field of Limits needs an entry here at the matching position.
    static const std::vector<std::pair<std::string, double Limits::*>> names{
        {"fraction_tolerance", &Limits::fraction_tolerance},
        {"lowest_Cp", &Limits::lowest_Cp},
        {"liquefied_gas_Tb", &Limits::liquefied_gas_Tb},
        {"monatomic_Cv", &Limits::monatomic_Cv},
        {"monatomic_Cv_tolerance", &Limits::monatomic_Cv_tolerance},
        {"lowest_reduced_T", &Limits::lowest_reduced_T},
        {"highest_reduced_T", &Limits::highest_reduced_T},
        {"peng_robinson_pressure_limit", &Limits::peng_robinson_pressure_limit},
        {"near_critical_T_low", &Limits::near_critical_T_low},
        {"near_critical_T_high", &Limits::near_critical_T_high},
        {"near_critical_rho_low", &Limits::near_critical_rho_low},
        {"near_critical_rho_high", &Limits::near_critical_rho_high},
        {"low_density_limit", &Limits::low_density_limit},
        {"high_density_limit", &Limits::high_density_limit},
        {"liquid_reduced_T_split", &Limits::liquid_reduced_T_split},
        {"dilute_limit", &Limits::dilute_limit},
        {"highest_reduced_density", &Limits::highest_reduced_density},
        {"lowest_temperature", &Limits::lowest_temperature},
        {"highest_temperature", &Limits::highest_temperature},
        {"highest_pressure", &Limits::highest_pressure},
        {"refused_fraction", &Limits::refused_fraction},
        {"near_critical_band_T_low", &Limits::near_critical_band_T_low},
        {"near_critical_band_T_high", &Limits::near_critical_band_T_high},
        {"near_critical_band_rho", &Limits::near_critical_band_rho},
        {"trace_fraction", &Limits::trace_fraction},
        {"monatomic_note_fraction", &Limits::monatomic_note_fraction},
    };
    return names;
}

// The critical density is taken as 1 / Vc_mix, so the division becomes a product. Equal fractions
// of Vc 1e-4 and 3e-4 give Vc_mix 2e-4, and rho = 10000 then gives 2.
double reduced_density(const FactsRecord& record, double rho, const double* x) {
    double Vc_mix = 0.0;
    for (std::size_t i = 0; i < record.Vc.size(); ++i) Vc_mix += x[i] * record.Vc[i];
    return rho * Vc_mix;
}

bool denser_than_any_liquid(const FactsRecord& record, const Limits& limits, double rho, const double* x) {
    return reduced_density(record, rho, x) > limits.highest_reduced_density;
}

// A liquid is judged by its own list alone; a gas is refused by temperature or by region,
// whichever applies. The size checks make a short or empty list mean no refusal.
bool refused_component(const FactsRecord& record, std::size_t i, double T, bool liquid, Region region) {
    if (liquid) return i < record.refused_liquid.size() && record.refused_liquid[i];
    if (i < record.refused_gas_from_T.size() && T >= record.refused_gas_from_T[i]) return true;
    // Region codes serve as bit positions: high_density is 2, so its bit is 4, and a mask of 6
    // covers moderate_density and high_density.
    const std::uint32_t region_bit = 1u << static_cast<unsigned>(region);
    return i < record.refused_gas_regions.size() && (record.refused_gas_regions[i] & region_bit) != 0;
}

bool state_refused(const FactsRecord& record, const Limits& limits, double T, const double* x, bool liquid,
                   Region region) {
    double fraction = 0.0;
    for (std::size_t i = 0; i < record.Tc.size(); ++i) {
        if (x[i] > 0.0 && refused_component(record, i, T, liquid, region)) fraction += x[i];
    }
    // The first test matters when the limit is 0: without it, a state with no refused component
    // would count as refused. With a limit of 0.1, refused fractions of 0.04 and 0.07 refuse the
    // state together though neither does alone.
    return fraction > 0.0 && fraction >= limits.refused_fraction;
}

Region region_of(const FactsRecord& record, const Limits& limits, double T, double rho, const double* x,
                 bool liquid) {
    double Tc_mix = 0.0, Vc_mix = 0.0;
    for (std::size_t i = 0; i < record.Tc.size(); ++i) {
        Tc_mix += x[i] * record.Tc[i];
        Vc_mix += x[i] * record.Vc[i];
    }
    const double reduced_T = T / Tc_mix;
    // Liquids are divided by temperature only, so rho has no influence on their region.
    if (liquid) return reduced_T < limits.liquid_reduced_T_split ? Region::liquid_low_T : Region::liquid_high_T;
    const double reduced_rho = rho * Vc_mix;
    // Tested before the band below, so a state that fits both is near_critical. The edges of the
    // box belong to it.
    if (limits.near_critical_T_low <= reduced_T && reduced_T <= limits.near_critical_T_high &&
        limits.near_critical_rho_low <= reduced_rho && reduced_rho <= limits.near_critical_rho_high) {
        return Region::near_critical;
    }
    if (limits.near_critical_band_T_low <= reduced_T && reduced_T <= limits.near_critical_band_T_high &&
        reduced_rho >= limits.near_critical_band_rho) {
        return Region::near_critical_band;
    }
    // A value equal to either density limit is moderate, since low is strictly below its limit and
    // high strictly above.
    if (reduced_rho < limits.low_density_limit) return Region::low_density;
    return reduced_rho <= limits.high_density_limit ? Region::moderate_density : Region::high_density;
}

void state_facts(const FactsRecord& record, const Limits& limits, double T, double rho, const double* x,
                 int phase_key, const double* Cv, double p, bool low_pressure, StateFacts& into) {
    const std::size_t n = record.Tc.size();
    const bool liquid = phase_key == 1;
    // Clears what an earlier state left in the reused vector; components skipped below keep 0,
    // without even the present bit.
    into.components.assign(n, 0);
    std::uint32_t state = low_pressure ? low_pressure_rule : 0u;
    double not_for_fraction = 0.0, monatomic_fraction = 0.0;  // summed in component order
    // Must come before the loop, where refused_component reads the region.
    into.region = region_of(record, limits, T, rho, x, liquid);
    for (std::size_t i = 0; i < n; ++i) {
        // Written as a negation so that a NaN fraction is skipped along with zero and negative
        // ones.
        if (!(x[i] > 0.0)) continue;
        std::uint8_t facts = present;
        if (record.not_for[i]) facts |= method_not_for;
        if (std::fabs(Cv[i] / gas_constant - limits.monatomic_Cv) < limits.monatomic_Cv_tolerance) facts |= monatomic_Cv;
        if (T < limits.lowest_reduced_T * record.Tc[i]) facts |= below_lowest_T;
        if (T > limits.highest_reduced_T * record.Tc[i]) facts |= above_highest_T;
        if (T > record.Tc[i]) facts |= above_Tc;
        if (record.Tb[i] < limits.liquefied_gas_Tb) facts |= boils_below_limit;
        if (refused_component(record, i, T, liquid, into.region)) facts |= refused_here;
        into.components[i] = facts;
        if (facts & method_not_for) not_for_fraction += x[i];
        if (facts & monatomic_Cv) monatomic_fraction += x[i];
        if (facts & below_lowest_T) state |= too_cold;
        if (facts & above_highest_T) state |= too_hot;
        // The component's bit is set for gases too, but it becomes a fact of the state only for a
        // liquid, since a gas above Tc is ordinary.
        if (liquid && (facts & above_Tc)) state |= liquid_above_Tc;
        if (liquid && (facts & boils_below_limit)) state |= liquefied_gas;
    }
    // As with refusals, the test above zero keeps a limit of 0 from flagging a mixture that has no
    // such component.
    if (not_for_fraction > 0.0 && not_for_fraction >= limits.trace_fraction) state |= not_for;
    if (monatomic_fraction > 0.0 && monatomic_fraction >= limits.monatomic_note_fraction) state |= monatomic;
    if (state_refused(record, limits, T, x, liquid, into.region)) state |= refused;
    if (into.region == Region::near_critical) state |= near_critical;
    if (into.region == Region::near_critical_band) state |= in_near_critical_band;
    if (p > limits.peng_robinson_pressure_limit) state |= above_pressure_limit;  // false for NaN
    // The phase is tested first, so a liquid keeps the liquid correlation even when the
    // low-pressure rule is asked for.
    if (liquid) {
        into.correlation = Correlation::liquid;
    } else if (low_pressure || (gas_constant * rho) * T < limits.dilute_limit) {
        into.correlation = Correlation::dilute_gas;
    } else {
        into.correlation = Correlation::dense_gas;
        // Checked on the dense rule only; dilute gases and liquids never get this flag.
        if (denser_than_any_liquid(record, limits, rho, x)) state |= past_any_liquid;
    }
    // Replaces the old flags instead of adding to them, so a caller must add flags not judged
    // here, such as density_note or Cp_low, after this call.
    into.state = state;
}

}  // namespace kernels
