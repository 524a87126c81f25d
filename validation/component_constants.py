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
    """(value, databank) from chemicals' first databank that has the compound, or (None, None)."""
    available = methods(cas)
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
        reason = "a critical constant is missing" if None in (critical.Tc(cas), critical.Vc(cas), critical.Zc(cas)) \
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
    """(formula in Hill order, chemicals' common name) of a registry number."""
    chemical = search_chemical(cas)
    return chemical.formula, chemical.common_name


def problems(found, Tmin, Tmax, coefficients):
    """What is wrong with a new row's constants (dict of key -> (value, databank)) and Cp
    polynomial (Tmin, Tmax in K, NaN for a monatomic gas's every-temperature 2.5 R), as a list of
    short sentences; empty for a sound row."""
    wrong = [f"{key} is not a positive finite number" for key in ("Tc", "Vc", "Zc", "M", "Tb")
             if not (math.isfinite(found[key][0]) and found[key][0] > 0.0)]
    if not math.isfinite(found["omega"][0]):
        wrong.append("omega is not finite")
    if not wrong and not found["Zc"][0] < 1.0:
        wrong.append("Zc is not below 1")
    if not wrong and not found["Tb"][0] < found["Tc"][0]:
        wrong.append("Tb is not below Tc")
    constant = list(coefficients) == [2.5, 0.0, 0.0, 0.0, 0.0]
    if not constant and not (math.isfinite(Tmin) and math.isfinite(Tmax) and 0.0 < Tmin < Tmax):
        wrong.append("the Cp polynomial has no valid temperature range")
    if not all(math.isfinite(a) for a in coefficients):
        wrong.append("a Cp coefficient is not finite")
    return wrong


CP_CHECK_T = 298.15  # K, where the polynomial is held to tabulated ideal-gas heat capacities
CP_TOLERANCE = 0.05


def reference_heat_capacities(cas, appendix_entry):
    """Ideal-gas Cp at 298.15 K, J/(mol K), that the polynomial is held to: the appendix's own
    tabulated value and TRC's correlation (chemicals' ``TRC_gas_data``), where present, as
    (whose, value) pairs."""
    from chemicals import heat_capacity

    values = []
    if math.isfinite(float(appendix_entry["Cpg"])):
        values.append(("the appendix's", float(appendix_entry["Cpg"])))
    if cas in heat_capacity.TRC_gas_data.index:
        trc = heat_capacity.TRC_gas_data.loc[cas]
        values.append(("TRC's", heat_capacity.TRCCp(CP_CHECK_T, *(float(trc[f"a{k}"]) for k in range(8)))))
    return values


def heat_capacity_problem(cas, appendix_entry, coefficients):
    """A sentence when the polynomial's Cp at 298.15 K agrees with none of the tabulated values
    within 5 % (a transcription slip in one of the sources), else None."""
    Cp_over_R = 0.0
    for power, a in enumerate(coefficients):
        Cp_over_R += a * CP_CHECK_T ** power
    Cp = R * Cp_over_R
    references = reference_heat_capacities(cas, appendix_entry)
    if references and all(abs(Cp / reference - 1.0) > CP_TOLERANCE for _, reference in references):
        shown = " and ".join(f"{whose} {reference:.1f}" for whose, reference in references)
        return f"the polynomial's Cp(298.15 K) = {Cp:.1f} J/(mol K) is more than 5% from {shown}"
    return None
