"""The reference side of the map, from CoolProp: each fluid's constants, and at each state the
density, the ideal-gas Cv and the reference conductivity. Units SI (K, Pa, mol/m3, J/(mol K))."""
import math

import CoolProp.CoolProp as CP

from validation import grids
from validation.formulas import R

ATMOSPHERE = 101325.0  # Pa

# Carbon dioxide sublimes at one atmosphere. Its normal sublimation temperature comes from the
# sublimation-pressure equation of Span and Wagner, J. Phys. Chem. Ref. Data 25 (1996) 1509, eq. 3.12.
CO2_TRIPLE_T, CO2_TRIPLE_P = 216.592, 0.51795e6  # K, Pa
CO2_SUBLIMATION = (-14.740846, 2.4327015, -5.3061778)


def co2_sublimation_pressure(T):
    a1, a2, a3 = CO2_SUBLIMATION
    t = 1.0 - T / CO2_TRIPLE_T
    return CO2_TRIPLE_P * math.exp(CO2_TRIPLE_T / T * (a1 * t + a2 * t ** 1.9 + a3 * t ** 2.9))


def co2_normal_sublimation_temperature():
    low, high = 150.0, CO2_TRIPLE_T
    for _ in range(100):  # bisection to the last bit, a fixed number of steps
        middle = 0.5 * (low + high)
        if co2_sublimation_pressure(middle) < ATMOSPHERE:
            low = middle
        else:
            high = middle
    return 0.5 * (low + high)


def state_of(fluid):
    return CP.AbstractState("HEOS", fluid)


def normal_boiling(fluid):
    """(Tb / K, how it was found): the saturation temperature at 101 325 Pa, or for a fluid whose
    triple point lies above one atmosphere its normal sublimation temperature."""
    state = state_of(fluid)
    if state.p_triple() < ATMOSPHERE:
        state.update(CP.PQ_INPUTS, ATMOSPHERE, 0.0)
        return state.T(), "boiling"
    if fluid != "CarbonDioxide":
        raise ValueError(f"no normal boiling or sublimation temperature known for {fluid}")
    return co2_normal_sublimation_temperature(), "sublimation"


def constants(fluid):
    """The library's six constants of one fluid: Tc, Vc = 1/rho_c, Zc = pc Vc/(R Tc), omega, M, Tb."""
    state = state_of(fluid)
    Tc = state.T_critical()
    Vc = 1.0 / state.rhomolar_critical()
    Tb, Tb_kind = normal_boiling(fluid)
    return {"fluid": fluid, "Tc": Tc, "Vc": Vc, "Zc": state.p_critical() * Vc / (R * Tc),
            "omega": state.acentric_factor(), "M": state.molar_mass(), "Tb": Tb, "Tb_kind": Tb_kind}


def ideal_gas_Cv(state):
    return state.cp0molar() - R


def point(state, inputs, a, b, T, p):
    """Density, ideal-gas Cv and conductivity at one state, or None where CoolProp declines it
    (helium below its melting line, for one)."""
    try:
        state.update(inputs, a, b)
        return {"T_K": T, "p_Pa": p if p is not None else state.p(), "rho_molm3": state.rhomolar(),
                "Cv_JmolK": ideal_gas_Cv(state), "lambda_reference": state.conductivity()}
    except ValueError:
        return None


def saturation_pressure(state, T):
    state.update(CP.QT_INPUTS, 0.0, T)
    return state.p()


def is_gas_or_supercritical(state, T, p):
    return T >= state.T_critical() or p < saturation_pressure(state, T)


def gas_points(fluid):
    """The gas grid within CoolProp's range, single-phase gas or supercritical states only."""
    state = state_of(fluid)
    Tc, rho_c = state.T_critical(), state.rhomolar_critical()
    points = []
    for Tr in grids.GAS_TR:
        T = Tr * Tc
        for p_bar in grids.GAS_P_BAR:
            p = p_bar * grids.BAR
            if T > state.Tmax() or p > state.pmax() or not is_gas_or_supercritical(state, T, p):
                continue
            row = point(state, CP.PT_INPUTS, p, T, T, p)
            if row is not None:
                row.update(Tr=Tr, condition="single-phase", region=grids.gas_region(Tr, row["rho_molm3"] / rho_c))
                points.append(row)
    return points


def liquid_points(fluid):
    """Saturated liquid and compressed liquid at 100 bar, above the triple point."""
    state = state_of(fluid)
    Tc = state.T_critical()
    points = []
    for Tr in grids.LIQUID_TR:
        T = Tr * Tc
        if T <= state.Ttriple():
            continue
        for condition, row in (("saturated", point(state, CP.QT_INPUTS, 0.0, T, T, None)),
                               ("100 bar", point(state, CP.PT_INPUTS, grids.LIQUID_P_COMPRESSED, T, T,
                                                 grids.LIQUID_P_COMPRESSED))):
            if row is not None:
                points.append(dict(row, Tr=Tr, condition=condition, region=grids.liquid_region(Tr)))
    return points


def ideal_gas_Cv_at(fluid, T):
    """Ideal-gas Cv at T, for the states of the 1 Pa switch (the density does not matter)."""
    state = state_of(fluid)
    state.update(CP.DmolarT_INPUTS, 1e-3, T)
    return ideal_gas_Cv(state)


def critical_isotherm_points(fluid):
    """States at T = Tc on both sides of the critical density (grids.CRITICAL_ISOTHERM_RHO_R)."""
    state = state_of(fluid)
    Tc, rho_c = state.T_critical(), state.rhomolar_critical()
    points = []
    for rho_r in grids.CRITICAL_ISOTHERM_RHO_R:
        row = point(state, CP.DmolarT_INPUTS, rho_r * rho_c, Tc, Tc, None)
        if row is not None:
            points.append(dict(row, rho_r=rho_r))
    return points


def dilute_reference(fluid, T, rho):
    """CoolProp's conductivity at a dilute state (below 1 Pa), W/(m K)."""
    state = state_of(fluid)
    state.update(CP.DmolarT_INPUTS, rho, T)
    return state.conductivity()
