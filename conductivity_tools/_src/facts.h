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

namespace kernels {

// Every number a fact is judged by (conductivity_tools/limits.py holds and names each one).
struct Limits {
    double fraction_tolerance;            // -: mole fractions sum to 1 within it
    double lowest_Cp;                     // J/(mol K): the floor of an ideal-gas Cp
    double liquefied_gas_Tb;              // K: a component boiling below it is a liquefied gas
    double monatomic_Cv;                  // Cv / R of a monatomic ideal gas
    double monatomic_Cv_tolerance;        // Cv / R within it of monatomic_Cv: monatomic
    double lowest_reduced_T;              // T / Tc below which the method does not hold
    double highest_reduced_T;             // T / Tc above which it is not held
    double peng_robinson_pressure_limit;  // Pa
    double near_critical_T_low, near_critical_T_high;      // T / Tc of Kay's rule
    double near_critical_rho_low, near_critical_rho_high;  // rho / rho_c of Kay's rule
    double low_density_limit;             // rho / rho_c: low below it
    double high_density_limit;            // rho / rho_c: high above it
    double liquid_reduced_T_split;        // T / Tc: the map's two liquid regions
    double dilute_limit;                  // Pa: the module's dilute rule below this R rho T
    double highest_reduced_density;       // rho / rho_c on the dense rule: denser than any liquid past it
    double lowest_temperature, highest_temperature;  // K: the companion takes no state outside them
    double highest_pressure;              // Pa: nor above it
    double refused_fraction;              // -: refused components' mole fractions summing to it refuse the state
    double near_critical_band_T_low, near_critical_band_T_high;  // T / Tc of Kay's rule
    double near_critical_band_rho;        // rho / rho_c from which a gas in that band is in it
    double trace_fraction;                // -: components the method is not for below it, together, owe no note
    double monatomic_note_fraction;       // -: monatomic components below it, together, owe no note

    // The names, in the order of the fields above (the binding reads them so).
    static const std::vector<std::pair<std::string, double Limits::*>>& fields();
};

// The accuracy map's regions (conductivity_tools/scope.py names them from these codes).
enum class Region : std::uint8_t {
    low_density = 0,
    moderate_density = 1,
    high_density = 2,
    near_critical = 3,
    liquid_low_T = 4,   // T / Tc below the split
    liquid_high_T = 5,  // T / Tc at or above it
    near_critical_band = 6,  // a gas just above Tc at elevated density, outside the near-critical box
};

// The correlation that answers a state (the module's own test, in its order of operations).
enum class Correlation : std::uint8_t { liquid = 0, dilute_gas = 1, dense_gas = 2 };

// What is remarkable about a state (bit flags); one_state.h names those that leave the answer to Python.
enum StateFact : std::uint32_t {
    density_note = 1u << 0,          // the density is not of the stable phase (its note flags)
    density_error = 1u << 1,         // the phase asked for has no density (its code)
    Cp_outside = 1u << 2,            // T outside some component's Cp range
    Cp_low = 1u << 3,                // some Cp below the floor or not finite
    Cp_not_compiled = 1u << 4,       // the record's Cp is not the compiled polynomials
    two_component_rule = 1u << 5,    // a two-component rule on a record of more: Python's own object
    model_error = 1u << 6,           // the model raised
    not_for = 1u << 7,               // present components the method is not for, above trace_fraction together
    liquefied_gas = 1u << 8,         // a liquid with a present component boiling below the limit
    monatomic = 1u << 9,             // present components with a monatomic Cv, from monatomic_note_fraction together
    too_cold = 1u << 10,             // T below lowest_reduced_T Tc of a present component
    too_hot = 1u << 11,              // T above highest_reduced_T Tc of a present component
    liquid_above_Tc = 1u << 12,      // a liquid above the Tc of a present component
    near_critical = 1u << 13,        // the map's near-critical region
    above_pressure_limit = 1u << 14, // a Peng-Robinson pressure above its limit
    low_pressure_rule = 1u << 15,    // the low-pressure rule asked for
    past_any_liquid = 1u << 16,      // the dense rule denser than highest_reduced_density
    no_finite_value = 1u << 17,      // the model's value is infinite: Python refuses the state
    refused = 1u << 18,              // the map measures the method off by more than a factor of two here
    in_near_critical_band = 1u << 19, // the map's near-critical band (Region::near_critical_band)
};

// What is remarkable about each component at the state (bit flags, one byte a component).
enum ComponentFact : std::uint8_t {
    present = 1u << 0,
    method_not_for = 1u << 1,
    monatomic_Cv = 1u << 2,
    below_lowest_T = 1u << 3,
    above_highest_T = 1u << 4,
    above_Tc = 1u << 5,
    boils_below_limit = 1u << 6,
    refused_here = 1u << 7,          // the map measures the method off by more than a factor of two for it here
};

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

// The accuracy map's region of a state at T (K), rho (mol/m3), mole fractions x: Kay's rule
// summed in component order (the region of `state_facts`, and of a table's states).
Region region_of(const FactsRecord& record, const Limits& limits, double T, double rho, const double* x, bool liquid);

// The facts at T (K), rho (mol/m3), mole fractions x, phase_key (1 liquid, 2 gas), Cv (J/(mol
// K)) of each component; p (Pa) when the density came from Peng-Robinson at it, else NaN;
// low_pressure when the low-pressure rule is asked for. `into` is reused (its components too).
void state_facts(const FactsRecord& record, const Limits& limits, double T, double rho, const double* x,
                 int phase_key, const double* Cv, double p, bool low_pressure, StateFacts& into);

}  // namespace kernels
