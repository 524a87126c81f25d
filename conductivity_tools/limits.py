"""Every number a decision of the companion uses, named once with its unit.

The checks of a state (`inputs`), the accuracy map's regions (`scope`), the choice of rule
(`rules`) and the words owed (`words`) read them from here; the compiled part is handed the
ones its facts are judged by (`COMPILED`) when a record's one-state call is built, so that
neither side copies the other's numbers.
"""
from . import _kernels
from .constants import R

FRACTION_TOLERANCE = 1e-6  # -: mole (or mass) fractions sum to 1 within this; never normalised
MONATOMIC_CP = 2.5 * R  # J/(mol K): no ideal gas has a smaller Cp
LOWEST_CP = MONATOMIC_CP * 0.99  # J/(mol K): a Cp below this (1 % under 2.5 R) is refused
MAX_MOLAR_MASS = 1.0  # kg/mol: above it, M was almost surely given in g/mol
MAX_CRITICAL_VOLUME = 1e-2  # m3/mol: above it, Vc was almost surely given in cm3/mol
MIN_MOLAR_MASS = 1e-3  # kg/mol: below a hydrogen atom's (1.008e-3), no molecule's
MAX_CRITICAL_COMPRESSIBILITY = 1.0  # -: pc Vc / (R Tc) of a real fluid lies below the ideal gas's 1 (0.2-0.35)
# Pa: the module's gas path is the dilute one below this ideal-gas pressure (R rho) T (the model's
# own limit; its test is _kernels.correlation)
DILUTE_LIMIT: float = _kernels.DILUTE_LIMIT
# The accuracy map's regions of the gas path, by Kay's rule: reduced density rho / rho_c below
# 0.1 low, up to 1 moderate, above 1 high; near-critical 0.97 <= T / Tc <= 1.03 and
# 0.7 <= rho / rho_c <= 1.5.
LOW_DENSITY_LIMIT = 0.1  # rho / rho_c
HIGH_DENSITY_LIMIT = 1.0  # rho / rho_c
NEAR_CRITICAL_T = (0.97, 1.03)  # T / Tc
NEAR_CRITICAL_RHO = (0.7, 1.5)  # rho / rho_c
# The near-critical band: gases just above Tc at elevated density, outside the near-critical box,
# where the map reads the method low by 10-30 % (docs/accuracy/table_map.md). The map tags it by
# pressure (T/Tc 1.0-1.15 above half the critical pressure); over its states there half pc lies at
# rho / rho_c 0.14-0.16, so the band is taken from 0.15 of the critical density, on any route.
NEAR_CRITICAL_BAND_T = (1.0, 1.15)  # T / Tc
NEAR_CRITICAL_BAND_RHO = 0.15  # rho / rho_c
LIQUID_TR_SPLIT = 0.8  # T / Tc: the map's two liquid regions, below and at or above it
LIQUEFIED_GAS_TB = 273.15  # K: a component that boils below this on the liquid path is a liquefied gas
MONATOMIC_CV = 1.5  # Cv / R of a monatomic ideal gas
MONATOMIC_CV_TOLERANCE = 0.01  # Cv / R: a component within this of MONATOMIC_CV is monatomic
# States far outside what the method and the density route hold.
LOWEST_REDUCED_T = 0.2  # T / Tc: below the triple point of every common fluid
HIGHEST_REDUCED_T = 6.0  # T / Tc: twice the map's highest (3)
PENG_ROBINSON_PRESSURE_LIMIT = 1e8  # Pa (1000 bar): Peng-Robinson's densities are not held beyond
# Denser than any liquid: at their triple points liquids reach about 3.3 times the critical density
# (water 3.1, propane 3.3), and Peng-Robinson's densities stay below 1/b, about 3.7 times it; past
# that the dense-gas rule's density terms grow without bound (at 30 times, 1e16 W/(m K)).
HIGHEST_REDUCED_DENSITY = 4.0  # rho / rho_c, with the mixture's Vc by Kay's rule
# The states the companion takes at all (past them, a RangeError). The method's own range is
# narrower, and a state outside that is warned of.
LOWEST_TEMPERATURE = 0.1  # K: below 0.2 Tc of every fluid (helium-3's is 0.66 K)
HIGHEST_TEMPERATURE = 1e5  # K: every molecule has come apart long before (about 1e4 K)
HIGHEST_PRESSURE = 1e12  # Pa: past the pressure at the centre of the Earth (3.6e11 Pa)
# Where the map measures the method off by more than a factor of two (refusals.csv, made from the
# map by validation.table_refusals) a state is refused unless asked for anyway: a pure fluid, and a
# mixture whose refused components make up at least this mole fraction. The map's measured helium
# pairs at 300 K and 1 atm (docs/accuracy/table_mixtures.csv) read below half the reference on the
# dense rule in 9 of 10 mixtures of half helium or more, and in 3 of 5 of a quarter.
REFUSED_FRACTION = 0.5  # -: mole fraction of the refused components
# A trace owes no note by itself: components the method is not for make up less than this mole
# fraction together (moving the number by about their fraction times their own error), or the
# monatomic components less than this one. The dense rule keeps (1 - x)^2 of the polyatomic
# components' internal-energy part at a monatomic fraction x: 10 % less at 0.05, 2 % at dry air's
# 0.0093 of argon, whose number the map reads 4.4 % from CoolProp's air (table_mixtures.csv).
TRACE_FRACTION = 0.01  # -
MONATOMIC_NOTE_FRACTION = 0.05  # -

# The limits the compiled facts are judged by, under the names the compiled part reads.
COMPILED: dict[str, float] = {
    "fraction_tolerance": FRACTION_TOLERANCE,
    "lowest_Cp": LOWEST_CP,
    "liquefied_gas_Tb": LIQUEFIED_GAS_TB,
    "monatomic_Cv": MONATOMIC_CV,
    "monatomic_Cv_tolerance": MONATOMIC_CV_TOLERANCE,
    "lowest_reduced_T": LOWEST_REDUCED_T,
    "highest_reduced_T": HIGHEST_REDUCED_T,
    "peng_robinson_pressure_limit": PENG_ROBINSON_PRESSURE_LIMIT,
    "near_critical_T_low": NEAR_CRITICAL_T[0],
    "near_critical_T_high": NEAR_CRITICAL_T[1],
    "near_critical_rho_low": NEAR_CRITICAL_RHO[0],
    "near_critical_rho_high": NEAR_CRITICAL_RHO[1],
    "low_density_limit": LOW_DENSITY_LIMIT,
    "high_density_limit": HIGH_DENSITY_LIMIT,
    "liquid_reduced_T_split": LIQUID_TR_SPLIT,
    "highest_reduced_density": HIGHEST_REDUCED_DENSITY,
    "lowest_temperature": LOWEST_TEMPERATURE,
    "highest_temperature": HIGHEST_TEMPERATURE,
    "highest_pressure": HIGHEST_PRESSURE,
    "refused_fraction": REFUSED_FRACTION,
    "near_critical_band_T_low": NEAR_CRITICAL_BAND_T[0],
    "near_critical_band_T_high": NEAR_CRITICAL_BAND_T[1],
    "near_critical_band_rho": NEAR_CRITICAL_BAND_RHO,
    "trace_fraction": TRACE_FRACTION,
    "monatomic_note_fraction": MONATOMIC_NOTE_FRACTION,
}

# A state that fails, or a number typed without a unit, is checked for the common unit slips: a
# temperature from 1 K up to this (or at 0 or below) is an ordinary one in degrees Celsius (0-200
# degC is most process work), and a pressure from 1 Pa up to this an ordinary one in bar (50 Pa is
# a near vacuum). Below 1, a number is no typo of either.
CELSIUS_LOOKING_T = 200.0  # K
BAR_LOOKING_P = 1e3  # Pa
SLIP_LOOKING_LEAST = 1.0  # K or Pa

# What any molecular fluid's constants lie within, so that a value outside is a slip of unit or
# digit, named in the refusal (the table's 1071 rows and chemicals' databanks, metals and minerals
# aside, lie inside with a margin):
MIN_CRITICAL_VOLUME = 1e-5  # m3/mol: a quarter of neon's 4.15e-5, the smallest of any fluid
MIN_CRITICAL_COMPRESSIBILITY = 0.1  # -: below hydrogen fluoride's 0.117-0.12, the lowest of any fluid
TYPICAL_CRITICAL_COMPRESSIBILITY = (0.2, 0.35)  # -: most fluids' Zc (water 0.229, argon 0.291)
# Tb / Tc: a liquid boils below its critical temperature (helium-3 0.97, helium 0.83, most 0.55-0.8;
# the table's lowest, 2-octanethiol, 0.52); a Tb in degC gives 0.1-0.35 for most.
MIN_BOILING_RATIO = 0.4  # Tb / Tc
MAX_BOILING_RATIO = 1.0  # Tb / Tc
HYDROGEN_ATOM_MASS = 1.008e-3  # kg/mol: the lightest atom, so a molecule of M kg/mol has at most M / this atoms
# The ideal-gas Cp of a molecule of N atoms is at most 3 N R: translation, rotation and every
# vibration fully excited (3/2 + 3/2 + (3N - 6) for Cv, plus R), less than 3 N R.
CP_PER_ATOM_LIMIT = 3.0 * R  # J/(mol K) per atom
