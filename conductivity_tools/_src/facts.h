// The facts of one state that the companion's words are made of: the accuracy map's region, the
// correlation that answers, and what is remarkable about the state and each of its components,
// judged against the limits conductivity_tools/limits.py names (handed over at construction).
// No wording and no decision of which warning is owed: conductivity_tools/words.py makes both.
// Plain C++.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "facts_list.h"

namespace kernels {

// Every number a fact is judged by (conductivity_tools/limits.py holds and names each one), the
// fields of facts_list.h's KERNELS_LIMITS in its order.
struct Limits {
#define KERNELS_LIMIT_FIELD(name) double name;
    KERNELS_LIMITS(KERNELS_LIMIT_FIELD)
#undef KERNELS_LIMIT_FIELD

    // The names, in the order of the fields above (the binding reads them so).
    static const std::vector<std::pair<std::string, double Limits::*>>& fields();
};

// The accuracy map's regions (conductivity_tools/state.py names them from these codes).
enum class Region : std::uint8_t {
#define KERNELS_REGION_ENUMERATOR(name, code, map_name) name = code,
    KERNELS_REGIONS(KERNELS_REGION_ENUMERATOR)
#undef KERNELS_REGION_ENUMERATOR
};

// The correlation that answers a state (the module's own test, in its order of operations).
enum class Correlation : std::uint8_t {
#define KERNELS_CORRELATION_ENUMERATOR(name, code, python_name) name = code,
    KERNELS_CORRELATIONS(KERNELS_CORRELATION_ENUMERATOR)
#undef KERNELS_CORRELATION_ENUMERATOR
};

// What is remarkable about a state (bit flags); one_state.h names those that leave the answer to Python.
enum StateFact : std::uint32_t {
#define KERNELS_STATE_FACT_ENUMERATOR(name, bit) name = 1u << bit,
    KERNELS_STATE_FACTS(KERNELS_STATE_FACT_ENUMERATOR)
#undef KERNELS_STATE_FACT_ENUMERATOR
};
inline constexpr StateFact in_near_critical_band = near_critical_band;  // its earlier name

// What is remarkable about each component at the state (bit flags, one byte a component), under
// the names of the state's facts they add up to: component::not_for, component::refused.
namespace component {
enum Fact : std::uint8_t {
#define KERNELS_COMPONENT_FACT_ENUMERATOR(name, bit) name = 1u << bit,
    KERNELS_COMPONENT_FACTS(KERNELS_COMPONENT_FACT_ENUMERATOR)
#undef KERNELS_COMPONENT_FACT_ENUMERATOR
};
}  // namespace component
using ComponentFact = component::Fact;
// Their earlier names, beside the state's facts.
inline constexpr ComponentFact present = component::present, method_not_for = component::not_for,
                               monatomic_Cv = component::monatomic, below_lowest_T = component::too_cold,
                               above_highest_T = component::too_hot, above_Tc = component::above_Tc,
                               boils_below_limit = component::boils_below_limit, refused_here = component::refused;

// The record's constants the facts read.
struct FactsRecord {
    std::vector<double> Tc, Vc, Tb;  // K, m3/mol, K
    std::vector<bool> not_for;       // the method is not for the component
    // Where the map measures the method off by more than a factor of two for the component: as a
    // liquid, as a gas from a temperature up (K; inf: nowhere), and as a gas in the regions whose
    // bits (1 << Region code) are set. Empty: nowhere.
    std::vector<bool> refused_liquid;
    std::vector<double> refused_gas_from_T;
    std::vector<std::uint32_t> refused_gas_regions;
};

struct StateFacts {
    std::uint32_t state = 0;                 // StateFact flags
    Region region = Region::low_density;
    Correlation correlation = Correlation::dense_gas;
    std::vector<std::uint8_t> components;    // ComponentFact flags, one per component
};

// rho / rho_c of a mixture at rho (mol/m3), mole fractions x: Vc by Kay's rule, summed in
// component order (the dense rule's limit of `past_any_liquid`).
double reduced_density(const FactsRecord& record, double rho, const double* x);

// Whether a state on the dense-gas rule at rho (mol/m3), fractions x, is denser than any liquid.
bool denser_than_any_liquid(const FactsRecord& record, const Limits& limits, double rho, const double* x);

// Whether the map's refusal holds for component i at T (K) on the liquid or the gas path, in
// the state's region.
bool refused_component(const FactsRecord& record, std::size_t i, double T, bool liquid, Region region);

// Whether a state at T (K), mole fractions x, in a region, is refused: its refused components'
// fractions, summed in component order, reach limits.refused_fraction.
bool state_refused(const FactsRecord& record, const Limits& limits, double T, const double* x, bool liquid,
                   Region region);

// The accuracy map's region at a reduced temperature T / Tc and density rho / rho_c: a liquid's by
// T / Tc alone; a gas's near-critical box, then (with `band`) the near-critical band, then by
// density, low below low_density_limit, moderate up to high_density_limit, high above it. The
// one test of the regions: the product's states and the accuracy map's are tagged by it.
Region region_at(const Limits& limits, double reduced_T, double reduced_rho, bool liquid, bool band = true);

// The accuracy map's region of a state at T (K), rho (mol/m3), mole fractions x: Kay's rule
// summed in component order (the region of `state_facts`, and of a table's states).
Region region_of(const FactsRecord& record, const Limits& limits, double T, double rho, const double* x, bool liquid);

// The correlation the module's conductivity() takes at T (K), rho (mol/m3), phase_key (1 liquid,
// 2 gas), or the dilute rule on request (low_pressure): the model's own test of its rule.
Correlation correlation_of(double T, double rho, int phase_key, bool low_pressure);

// The facts at T (K), rho (mol/m3), mole fractions x, phase_key (1 liquid, 2 gas), Cv (J/(mol
// K)) of each component; p (Pa) when the density came from Peng-Robinson at it, else NaN;
// low_pressure when the low-pressure rule is asked for. `into` is reused (its components too).
void state_facts(const FactsRecord& record, const Limits& limits, double T, double rho, const double* x,
                 int phase_key, const double* Cv, double p, bool low_pressure, StateFacts& into);

}  // namespace kernels
