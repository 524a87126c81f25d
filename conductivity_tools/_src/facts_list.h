// The one list of what the compiled facts say and what they are judged by: the facts of a state and
// of a component, the accuracy map's regions, the correlations and the limits. Each entry's
// identifier is its name on both sides: facts.h makes the enums and the Limits fields from these
// lists, and the binding hands Python the same identifiers as text (conductivity_tools/state.py
// reads _kernels.STATE_FACTS, COMPONENT_FACTS, REGION_CODES, REGION_NAMES, CORRELATION_CODES;
// conductivity_tools/limits.py's COMPILED is checked against LIMIT_NAMES by name and count).
// A new entry is one line here; nothing else repeats the list.
#pragma once

// FACT(identifier, bit): what is remarkable about a state (StateFact flags, 1 << bit).
#define KERNELS_STATE_FACTS(FACT)                                                                                    \
    FACT(density_note, 0)           /* the density is not of the stable phase (its note flags) */                  \
    FACT(density_error, 1)          /* the phase asked for has no density (its code) */                            \
    FACT(Cp_outside, 2)             /* T outside some component's Cp range */                                      \
    FACT(Cp_low, 3)                 /* some Cp below the floor or not finite */                                    \
    FACT(Cp_not_compiled, 4)        /* the record's Cp is not the compiled polynomials */                          \
    FACT(two_component_rule, 5)     /* a two-component rule on a record of more: Python's own object */            \
    FACT(model_error, 6)            /* the model raised */                                                         \
    FACT(not_for, 7)                /* present components the method is not for, above trace_fraction together */ \
    FACT(liquefied_gas, 8)          /* a liquid with a present component boiling below the limit */                \
    FACT(monatomic, 9)              /* present components with a monatomic Cv, from monatomic_note_fraction */     \
    FACT(too_cold, 10)              /* T below lowest_reduced_T Tc of a present component */                       \
    FACT(too_hot, 11)               /* T above highest_reduced_T Tc of a present component */                      \
    FACT(liquid_above_Tc, 12)       /* a liquid above the Tc of a present component */                             \
    FACT(near_critical, 13)         /* the map's near-critical region */                                           \
    FACT(above_pressure_limit, 14)  /* a Peng-Robinson pressure above its limit */                                 \
    FACT(low_pressure_rule, 15)     /* the low-pressure rule asked for */                                          \
    FACT(past_any_liquid, 16)       /* the dense rule denser than highest_reduced_density */                       \
    FACT(no_finite_value, 17)       /* the model's value is infinite: Python refuses the state */                  \
    FACT(refused, 18)               /* the map measures the method off by more than a factor of two here */        \
    FACT(near_critical_band, 19)    /* the map's near-critical band (Region::near_critical_band) */

// FACT(identifier, bit): what is remarkable about one component at the state (one byte each).
#define KERNELS_COMPONENT_FACTS(FACT)                                                                     \
    FACT(present, 0)            /* x > 0 */                                                               \
    FACT(not_for, 1)            /* the method is not for the component */                                 \
    FACT(monatomic, 2)          /* its Cv / R within monatomic_Cv_tolerance of monatomic_Cv */            \
    FACT(too_cold, 3)           /* T below lowest_reduced_T of its Tc */                                  \
    FACT(too_hot, 4)            /* T above highest_reduced_T of its Tc */                                 \
    FACT(above_Tc, 5)           /* T above its Tc */                                                      \
    FACT(boils_below_limit, 6)  /* Tb below liquefied_gas_Tb */                                           \
    FACT(refused, 7)            /* the map measures the method off by more than a factor of two for it */

// REGION(identifier, code, the accuracy map's name): the map's regions (its figures' keys).
#define KERNELS_REGIONS(REGION)                                                                       \
    REGION(low_density, 0, "low-density")                                                             \
    REGION(moderate_density, 1, "moderate-density")                                                   \
    REGION(high_density, 2, "high-density")                                                           \
    REGION(near_critical, 3, "near-critical")                                                         \
    REGION(liquid_low_T, 4, "liquid, Tr<0.8")   /* T / Tc below the split */                          \
    REGION(liquid_high_T, 5, "liquid, Tr>=0.8") /* T / Tc at or above it */                           \
    REGION(near_critical_band, 6, "near-critical band") /* a gas just above Tc at elevated density */

// CORRELATION(identifier, code, the name Python reads): the correlation that answers a state.
#define KERNELS_CORRELATIONS(CORRELATION) \
    CORRELATION(liquid, 0, "liquid")      \
    CORRELATION(dilute_gas, 1, "dilute gas") \
    CORRELATION(dense_gas, 2, "dense gas")

// LIMIT(identifier): every number a fact is judged by, in the order Limits holds them; the
// companion names each once with its unit (conductivity_tools/limits.py, COMPILED).
#define KERNELS_LIMITS(LIMIT)                                                                                \
    LIMIT(fraction_tolerance)            /* -: mole fractions sum to 1 within it */                         \
    LIMIT(lowest_Cp)                     /* J/(mol K): the floor of an ideal-gas Cp */                      \
    LIMIT(liquefied_gas_Tb)              /* K: a component boiling below it is a liquefied gas */           \
    LIMIT(monatomic_Cv)                  /* Cv / R of a monatomic ideal gas */                              \
    LIMIT(monatomic_Cv_tolerance)        /* Cv / R within it of monatomic_Cv: monatomic */                  \
    LIMIT(lowest_reduced_T)              /* T / Tc below which the method does not hold */                  \
    LIMIT(highest_reduced_T)             /* T / Tc above which it is not held */                            \
    LIMIT(peng_robinson_pressure_limit)  /* Pa */                                                           \
    LIMIT(near_critical_T_low)           /* T / Tc of Kay's rule */                                         \
    LIMIT(near_critical_T_high)          /* T / Tc */                                                       \
    LIMIT(near_critical_rho_low)         /* rho / rho_c of Kay's rule */                                    \
    LIMIT(near_critical_rho_high)        /* rho / rho_c */                                                  \
    LIMIT(low_density_limit)             /* rho / rho_c: low below it */                                    \
    LIMIT(high_density_limit)            /* rho / rho_c: moderate up to it, high above */                   \
    LIMIT(liquid_reduced_T_split)        /* T / Tc: the map's two liquid regions */                         \
    LIMIT(highest_reduced_density)       /* rho / rho_c on the dense rule: denser than any liquid past it */ \
    LIMIT(lowest_temperature)            /* K: the companion takes no state below it */                     \
    LIMIT(highest_temperature)           /* K: nor above it */                                              \
    LIMIT(highest_pressure)              /* Pa: nor above it */                                             \
    LIMIT(refused_fraction)              /* -: refused components' fractions summing to it refuse the state */ \
    LIMIT(near_critical_band_T_low)      /* T / Tc of Kay's rule */                                         \
    LIMIT(near_critical_band_T_high)     /* T / Tc */                                                       \
    LIMIT(near_critical_band_rho)        /* rho / rho_c from which a gas in that band is in it */           \
    LIMIT(trace_fraction)                /* -: components the method is not for below it owe no note */    \
    LIMIT(monatomic_note_fraction)       /* -: monatomic components below it, together, owe no note */
