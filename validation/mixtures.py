"""Measured mixture conductivities on the map: the rows of measured_mixtures.csv (each with its
source), the library's value at each, and the statistics per system, composition and pressure
band.

Inputs as on the rest of the map: each component's constants and ideal-gas Cv = Cp0 - R from
CoolProp, and the density from CoolProp's HEOS mixture model at the measured (T, p). The
methanol-n-hexane pair has no interaction parameters in CoolProp; it takes CoolProp's
Lorentz-Berthelot rule, which at 1 atm moves the density by well under 1 %. The low-pressure
binaries are also computed on the dilute path (the same composition at an ideal-gas pressure of
DILUTE_PA), which the library takes below 1 Pa.

Only the CoolProp part (densities and Cv, the generator's) needs the `validation` extra; the
library's values and the statistics follow from the committed mixture_points.csv alone."""
import csv
import os

from validation import HERE, summary
from validation.formulas import R

MEASURED = os.path.join(HERE, "measured_mixtures.csv")
# The measured files' component names, as CoolProp names them; and its CAS numbers for the one
# pair CoolProp has no mixing parameters for.
COOLPROP_NAME = {"methane": "Methane", "carbon dioxide": "CarbonDioxide", "benzene": "Benzene",
                 "n-hexane": "n-Hexane", "methanol": "Methanol", "argon": "Argon"}
SIMPLE_MIXING = [("67-56-1", "110-54-3")]  # methanol, n-hexane: Lorentz-Berthelot
DILUTE_PA = 0.5  # ideal-gas pressure of the dilute-path values, Pa

METHANE_CO2 = "methane-CO2"
PURE_CO2 = "CO2 (pure, same study)"
LOW_PRESSURE = ["benzene-n-hexane", "methanol-n-hexane", "benzene-argon"]
SYSTEMS = [METHANE_CO2, PURE_CO2] + LOW_PRESSURE
MIXTURES, PURE_ENDPOINTS = "mixtures", "pure endpoints"
ALL = "all"
# Pressure bands of the dense methane-CO2 study, MPa: (label, lower bound inclusive, upper exclusive).
BANDS = [("below 2 MPa", 0.0, 2.0), ("2 to 6 MPa", 2.0, 6.0), ("6 MPa and above", 6.0, float("inf"))]
ATMOSPHERIC = "about 1 atm"
ESTIMATES = [("library", "lambda_library"), ("library, dilute path", "lambda_library_dilute")]


def system_of(measured):
    """The system label and whether the row is a pure endpoint."""
    name = measured["system"]
    if name == "CH4-CO2":
        return METHANE_CO2, False
    if name.startswith("CO2 (pure"):
        return PURE_CO2, True
    base = name.replace(" (pure endpoint)", "")
    return base, base != name


def band_of(system, p_Pa):
    if system in LOW_PRESSURE:
        return ATMOSPHERIC
    for label, low, high in BANDS:
        if low <= p_Pa / 1e6 < high:
            return label
    raise ValueError(p_Pa)


def uncertainty_of(text):
    """The stated absolute uncertainty in W/(m K) ('+-0.00039 abs ...'), or None where the source
    states none."""
    if not text.startswith("+-"):
        return None
    return float(text[2:].split()[0])


def is_pure(row):
    return row["composition"].startswith("pure ")


def composition_of(system, components, x):
    """The nominal composition a row belongs to: the methane fraction of the methane-CO2 study
    to two digits, the first component's fraction of the others, 'pure NAME' for a pure component."""
    if len(x) == 1:
        return f"pure {components[0]}"
    if system == METHANE_CO2:
        return f"x(CH4) {x[0]:.2f}"
    return f"x({components[0]}) {x[0]:.2f}"


def joined(values):
    return ";".join(repr(v) if isinstance(v, float) else str(v) for v in values)


def split_floats(text):
    return [float(v) for v in text.split(";")]


def read_measured():
    """The measured rows, in the file's order, with their row number in it (from 1)."""
    with open(MEASURED, newline="", encoding="utf-8") as source:
        rows = list(csv.DictReader(source))
    out = []
    for number, row in enumerate(rows, start=1):
        system, pure = system_of(row)
        components = [COOLPROP_NAME[name] for name in row["components"].split(";")]
        x = split_floats(row["x"])
        T, p = float(row["T_K"]), float(row["p_Pa"])
        out.append({"measured_row": number, "system": system, "composition": composition_of(system, components, x),
                    "components": ";".join(components), "x": joined(x), "T_K": T, "p_Pa": p,
                    "band": band_of(system, p), "lambda_measured": float(row["lambda_WmK"]),
                    "uncertainty_WmK": uncertainty_of(row["uncertainty"]), "source": row["source"]})
    return out


# -- the library's side: needs only the committed points ------------------------------------------------

def lists_of(constants_by_fluid, components):
    from validation import library

    return [[constants_by_fluid[name][key] for name in components] for key in library.CONSTANT_NAMES]


def dilute_density(T):
    return DILUTE_PA / (R * T)


def library_values(constants_by_fluid, row):
    """(the library's value at the row's density, its dilute-path value at the same composition)."""
    import Conductivity

    components = row["components"].split(";")
    obj = Conductivity.cpp_Conductivity(*lists_of(constants_by_fluid, components))
    obj.set_Cv(split_floats(row["Cv_each_JmolK"]))
    x = split_floats(row["x"])
    dense = obj.conductivity(row["T_K"], row["rho_molm3"], x, 2)
    dilute = obj.conductivity(row["T_K"], dilute_density(row["T_K"]), x, 2) if row["system"] in LOW_PRESSURE \
        else None
    return dense, dilute


def add_library_values(points, constants_by_fluid):
    for row in points:
        row["lambda_library"], row["lambda_library_dilute"] = library_values(constants_by_fluid, row)
        row["deviation_pct"] = summary.deviation_pct(row, "lambda_library", "lambda_measured")
    return points


# -- the reference side: CoolProp ---------------------------------------------------------------

_SIMPLE_MIXING_APPLIED = []


def coolprop_state(components, x):
    import CoolProp.CoolProp as CP

    if not _SIMPLE_MIXING_APPLIED:  # once per process: CoolProp refuses a second time
        for pair in SIMPLE_MIXING:
            CP.apply_simple_mixing_rule(pair[0], pair[1], "Lorentz-Berthelot")
        _SIMPLE_MIXING_APPLIED.append(True)
    state = CP.AbstractState("HEOS", "&".join(components))
    if len(components) > 1:
        state.set_mole_fractions(x)
    return state


def density(components, x, T, p):
    """CoolProp's HEOS molar density at (T, p), mol/m3."""
    import CoolProp.CoolProp as CP

    state = coolprop_state(components, x)
    state.update(CP.PT_INPUTS, p, T)
    return state.rhomolar()


def add_inputs(points, ideal_gas_Cv_at):
    """The density and each component's ideal-gas Cv at the row's temperature."""
    for row in points:
        components = row["components"].split(";")
        x = split_floats(row["x"])
        row["rho_molm3"] = density(components, x, row["T_K"], row["p_Pa"])
        row["Cv_each_JmolK"] = joined([ideal_gas_Cv_at(name, row["T_K"]) for name in components])
    return points


def fluids():
    """Every pure fluid the measured rows name, for the constants table."""
    names = []
    for row in read_measured():
        for name in row["components"].split(";"):
            if name not in names:
                names.append(name)
    return names


# -- statistics -------------------------------------------------------------------------------

def groups(points):
    """(system, composition, band, rows): per system, its mixtures and pure endpoints (or, for
    the methane-CO2 study, every composition together and each), over all pressures and per band."""
    for system in SYSTEMS:
        rows = [row for row in points if row["system"] == system]
        if system in LOW_PRESSURE:
            selections = [(MIXTURES, [r for r in rows if not is_pure(r)]),
                          (PURE_ENDPOINTS, [r for r in rows if is_pure(r)])]
        else:
            compositions = sorted({r["composition"] for r in rows})
            selections = [(ALL, rows)] if len(compositions) > 1 else []
            selections += [(c, [r for r in rows if r["composition"] == c]) for c in compositions]
        for composition, chosen in selections:
            bands = [ATMOSPHERIC] if system in LOW_PRESSURE else [label for label, _, _ in BANDS]
            if system not in LOW_PRESSURE:
                yield system, composition, ALL, chosen
            for band in bands:
                in_band = [r for r in chosen if r["band"] == band]
                if in_band:
                    yield system, composition, band, in_band


def summary_rows(points):
    rows = []
    for system, composition, band, chosen in groups(points):
        for estimate, column in ESTIMATES:
            having = [r for r in chosen if r[column] is not None]
            if having:
                rows.append(dict(summary.statistics(having, column, "lambda_measured", "composition"),
                                 system=system, composition=composition, band=band, estimate=estimate))
    return rows


def make_points(constants_by_fluid, ideal_gas_Cv_at):
    points = add_inputs(read_measured(), ideal_gas_Cv_at)
    return add_library_values(points, constants_by_fluid)
