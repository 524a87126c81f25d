"""The six constants of one compound from chemicals' databanks, with the databank of each, for
validation/component_table.py; and the checks a new row of the table must pass."""
import math
import statistics

from chemicals import acentric, critical, phase_change
from chemicals.identifiers import search_chemical

from conductivity_tools.constants import R

# Group-contribution estimates: never chosen to settle disagreeing databanks.
ESTIMATES = {"JOBACK", "WILSON_JASPERSON", "FEDORS"}


def zc_gap(Tc, Pc, Vc, Zc):
    """Relative gap between Zc and Pc Vc / (R Tc) (Tc in K, Pc in Pa, Vc in m3/mol)."""
    return abs(Pc * Vc / (R * Tc) / Zc - 1.0)


def _first(lookup, methods, cas):
    """(value, databank) from chemicals' first databank that has the compound, group-contribution
    estimates left aside, or (None, None)."""
    available = [method for method in methods(cas) if method not in ESTIMATES]
    if not available:
        return None, None
    return lookup(cas, method=available[0]), available[0]


def _critical_from(cas, method):
    """Tc (K), Pc (Pa), Vc (m3/mol), Zc from one databank, or None when it lacks one of them."""
    try:
        values = (critical.Tc(cas, method=method), critical.Pc(cas, method=method),
                  critical.Vc(cas, method=method), critical.Zc(cas, method=method))
    except (KeyError, ValueError):  # a databank chemicals lists for Tc but not for Pc
        return None
    return values if all(value is not None for value in values) else None


def critical_constants(cas, tolerance):
    """{"Tc", "Vc", "Zc"} -> (value, databank): chemicals' first databank for each, when Zc agrees
    with Pc Vc/(R Tc) within the tolerance (or Pc is unknown). Otherwise the four from one
    databank: of the databanks whose own four agree, the one whose Zc is nearest the median of
    theirs (at least three of them, so that one odd set cannot decide). None when that fails or
    a value is missing."""
    found = {"Tc": _first(critical.Tc, critical.Tc_methods, cas), "Vc": _first(critical.Vc, critical.Vc_methods, cas),
             "Zc": _first(critical.Zc, critical.Zc_methods, cas)}
    if any(value is None for value, _ in found.values()):
        return None
    Pc, _ = _first(critical.Pc, critical.Pc_methods, cas)
    if Pc is None or zc_gap(found["Tc"][0], Pc, found["Vc"][0], found["Zc"][0]) <= tolerance:
        return found
    agreeing = [(method, values) for method, values in ((m, _critical_from(cas, m)) for m in critical.Tc_methods(cas))
                if values is not None and zc_gap(*values) <= tolerance and method not in ESTIMATES]
    if len(agreeing) < 3:
        return None
    middle = statistics.median(values[3] for _, values in agreeing)
    method, (Tc, _, Vc, Zc) = min(agreeing, key=lambda item: abs(item[1][3] - middle))  # first of equals
    return {"Tc": (Tc, method), "Vc": (Vc, method), "Zc": (Zc, method)}


def constants(cas, tolerance):
    """{"Tc", "Vc", "Zc", "omega", "M", "Tb"} -> (value, databank) in the table's units, or
    (None, reason) when chemicals lacks one or its critical constants disagree."""
    found = critical_constants(cas, tolerance)
    if found is None:
        reason = "a critical constant is missing" if None in (_first(critical.Tc, critical.Tc_methods, cas)[0],
                                                              _first(critical.Vc, critical.Vc_methods, cas)[0],
                                                              _first(critical.Zc, critical.Zc_methods, cas)[0]) \
            else (f"Zc differs from Pc Vc/(R Tc) by more than {tolerance:.0%} and fewer than three databanks "
                  "agree with themselves")
        return None, reason
    found["omega"] = _first(acentric.omega, acentric.omega_methods, cas)
    found["Tb"] = _first(phase_change.Tb, phase_change.Tb_methods, cas)
    missing = [key for key in ("omega", "Tb") if found[key][0] is None]
    if missing:
        return None, f"chemicals has no {' or '.join(missing)}"
    found["M"] = (float(f"{search_chemical(cas).MW!r}e-3"), "formula")  # g/mol to kg/mol by the decimal point
    return found, None


def identity(cas):
    """(formula in Hill order, chemicals' common name, SMILES) of a registry number."""
    chemical = search_chemical(cas)
    return chemical.formula, chemical.common_name, chemical.smiles


ZC_RANGE = (0.1, 0.5)  # critical compressibility factors of real fluids (water 0.23, helium 0.30)
OMEGA_RANGE = (-0.5, 1.5)  # acentric factors of real fluids (helium -0.39, eicosane 0.91)


def problems(found, Tmin, Tmax, coefficients):
    """What is wrong with a new row's constants (dict of key -> (value, databank)) and Cp
    polynomial (Tmin, Tmax in K, NaN for a monatomic gas's every-temperature 2.5 R), as a list of
    short sentences; empty for a sound row."""
    wrong = [f"{key} is not a positive finite number" for key in ("Tc", "Vc", "Zc", "M", "Tb")
             if not (math.isfinite(found[key][0]) and found[key][0] > 0.0)]
    if not math.isfinite(found["omega"][0]):
        wrong.append("omega is not finite")
    if not wrong and not ZC_RANGE[0] < found["Zc"][0] < ZC_RANGE[1]:
        wrong.append(f"Zc = {found['Zc'][0]:.3g} is outside {ZC_RANGE[0]} to {ZC_RANGE[1]}, where real fluids' lie")
    if not wrong and not OMEGA_RANGE[0] < found["omega"][0] < OMEGA_RANGE[1]:
        wrong.append(f"omega = {found['omega'][0]:.3g} is outside {OMEGA_RANGE[0]} to {OMEGA_RANGE[1]}, where real "
                     "fluids' lie")
    if not wrong and not found["Tb"][0] < found["Tc"][0]:
        wrong.append("Tb is not below Tc")
    constant = list(coefficients) == [2.5, 0.0, 0.0, 0.0, 0.0]
    if not constant and not (math.isfinite(Tmin) and math.isfinite(Tmax) and 0.0 < Tmin < Tmax):
        wrong.append("the Cp polynomial has no valid temperature range")
    if not all(math.isfinite(a) for a in coefficients):
        wrong.append("a Cp coefficient is not finite")
    return wrong


CP_CHECK_T = 298.15  # K, where a Cp correlation is held to other sources
CP_TOLERANCE = 0.05


def coolprop_fluids():
    """CAS number -> CoolProp fluid name (its reference equations of state)."""
    import CoolProp.CoolProp as CoolProp

    found = {}
    for fluid in CoolProp.get_global_param_string("FluidsList").split(","):
        found.setdefault(CoolProp.get_fluid_param_string(fluid, "CAS"), fluid)
    return found


def _coolprop_cp0(fluid, T):
    import CoolProp.CoolProp as CoolProp

    state = CoolProp.AbstractState("HEOS", fluid)
    state.update(CoolProp.DmolarT_INPUTS, 1e-6, T)  # the ideal part needs only T
    return float(state.cp0molar())


def reference_heat_capacities(cas, form, coolprop):
    """Ideal-gas Cp at 298.15 K, J/(mol K), from the sources a correlation of the given form
    ("Poling" or "TRC") is held to, as (whose, value) pairs: the appendix's tabulated value, TRC's
    correlation (for a Poling row), the CRC Handbook's (chemicals' ``CRC_standard_data``) and
    CoolProp's reference equation of state (its ideal part)."""
    from chemicals import heat_capacity

    from conductivity_tools.heat_capacity import TRCCp

    values = []
    appendix = heat_capacity.Cp_data_Poling
    if cas in appendix.index and math.isfinite(float(appendix.at[cas, "Cpg"])):
        values.append(("the appendix's", float(appendix.at[cas, "Cpg"])))
    if form != "TRC" and cas in heat_capacity.TRC_gas_data.index:
        trc = heat_capacity.TRC_gas_data.loc[cas]
        values.append(("TRC's", TRCCp([float(trc[f"a{k}"]) for k in range(8)])(CP_CHECK_T)))
    crc = heat_capacity.CRC_standard_data
    if cas in crc.index and math.isfinite(float(crc.at[cas, "Cpg"])):
        values.append(("the CRC Handbook's", float(crc.at[cas, "Cpg"])))
    if cas in coolprop:
        values.append(("CoolProp's", _coolprop_cp0(coolprop[cas], CP_CHECK_T)))
    return values


def heat_capacity_check(cas, form, Cp, coolprop):
    """(the sources the correlation's Cp(298.15 K) agrees with within 5 %, ';'-separated, or
    "none" when there is no other source; a sentence when it agrees with none, else None).
    Cp: the correlation, T (K) -> J/(mol K)."""
    value = Cp(CP_CHECK_T)
    references = [(whose, reference) for whose, reference in reference_heat_capacities(cas, form, coolprop)
                  if reference > 0.0]  # a zero stands for a missing value in the CRC table
    agreeing = [whose for whose, reference in references if abs(value / reference - 1.0) <= CP_TOLERANCE]
    if references and not agreeing:
        shown = " and ".join(f"{whose} {reference:.1f}" for whose, reference in references)
        return None, f"{form}'s Cp(298.15 K) = {value:.1f} J/(mol K) is more than 5% from {shown}"
    names = {"the appendix's": "appendix_A", "TRC's": "TRC", "the CRC Handbook's": "CRC", "CoolProp's": "CoolProp"}
    return ";".join(names[whose] for whose in agreeing) or "none", None


BOUNDS_MARGIN = 0.10  # iodine, bromine and sulfur dioxide exceed the harmonic ceiling by 1-2 % at 700-3500 K


def heat_capacity_bounds(Cp, Tmin, Tmax, atoms):
    """A sentence when the correlation leaves the ideal-gas bounds of a molecule of that many
    atoms anywhere on its range (Cp/R from 2.5, a monatomic gas, to 3 atoms - 1.5, a linear
    molecule's with every vibration classically excited, plus BOUNDS_MARGIN above it for the
    anharmonic and electronic parts that real molecules add at high temperatures), else None.
    Tmin, Tmax in K."""
    ceiling = 2.5 if atoms == 1 else 3.0 * atoms - 1.5
    for k in range(41):
        T = Tmin + (Tmax - Tmin) * k / 40
        value = Cp(T) / R
        if not (math.isfinite(value) and 2.5 * 0.99 <= value <= ceiling * (1.0 + BOUNDS_MARGIN)):
            return f"Cp/R = {value:.3g} at {T:.0f} K is outside the ideal-gas bounds 2.5 to {ceiling:g}"
    return None
