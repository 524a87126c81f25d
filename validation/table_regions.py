"""The tags of the table map's states that the companion's regions do not give: the
near-critical temperature band at elevated pressure, and whether the dense method's equivalent
reference state lies outside the range of the reference fluid's correlations. Plain Python
floats on the table's constants, so that the tests recompute every committed tag."""
from validation import formulas
from validation.formulas import R

# The near-critical temperature band at elevated pressure: 1.0 <= T/Tc <= 1.15 above half of pc.
BAND_TR = (1.0, 1.15)
BAND_PR = 0.5
# The range of the reference fluid's correlations, methane: from its triple point to the upper
# temperature of its equation of state (Setzmann and Wagner 1991, CoolProp's HEOS methane), and
# up to its saturated-liquid density at the triple point; T0 in K, rho0 in g/cm3.
REFERENCE_T0_RANGE = (90.6941, 625.0)
REFERENCE_RHO0_MAX = 0.45148  # g/cm3


def band(T, p, constants):
    """1 where T/Tc lies in BAND_TR and p above BAND_PR pc (the table's Tc, pc = Zc R Tc / Vc)."""
    Tc, Vc, Zc = constants["Tc"], constants["Vc"], constants["Zc"]
    pc = Zc * R * Tc / Vc
    return int(BAND_TR[0] <= T / Tc <= BAND_TR[1] and p > BAND_PR * pc)


def equivalent_reference_state(constants, T, rho):
    """(T0 in K, rho0 in g/cm3) of the dense method's scaling for a pure fluid: T/f, rho h."""
    lists = [[float(constants[name])] for name in ("Tc", "Vc", "Zc", "omega", "M", "Tb")]
    f, h = formulas.TranscribedMixture(*lists).scaling(0, T, rho)
    return T / f, (16.04 * h) / (1000000.0 / rho)


def outside_reference(T0, rho0):
    return int(not (REFERENCE_T0_RANGE[0] <= T0 <= REFERENCE_T0_RANGE[1]) or rho0 > REFERENCE_RHO0_MAX)


BAND_REGION = "near-critical band"  # the region the companion names the band


def runtime_region(point, route, constants):
    """The companion's region of a state on a route: the map's, with the near-critical band as the
    companion's region test finds it (conductivity_tools.state.region at T/Tc and rho/rho_c), outside
    the near-critical box."""
    from conductivity_tools import state

    found = point[f"region_{route}"]
    if point["path"] != "gas" or found == "near-critical":
        return found
    c = constants[point["fluid"]]
    if state.region(point["T_K"] / c["Tc"], point[f"rho_{route}"] * c["Vc"], "gas") == BAND_REGION:
        return BAND_REGION
    return found
