"""The map's second reference: the VDI Heat Atlas PPDS fits of measured thermal conductivity that
chemicals carries (chemicals.thermal_conductivity.k_data_VDI_PPDS_10, gas at low pressure;
k_data_VDI_PPDS_9, saturated liquid; both A + B T + C T^2 + D T^3 + E T^4 in W/(m K)), for every
component of the table that has such a fit, through the companion as a user calls it, on the
map's density routes (Peng-Robinson for every compound; the reference density and eos="coolprop"
where CoolProp has an equation of state for it).

The fits carry no validity range; the grid keeps to where they were fitted to data:

    gas      1 bar, GAS_STATES temperatures from Tb + 10 K to min(700 K, 2.5 Tc)
    liquid   LIQUID_STATES temperatures from max(Tm + 5 K, 0.45 Tc) to 0.85 Tc, at 1.5 times the
             Lee-Kesler vapour pressure (the table's Tc, pc, omega; Tm from chemicals)

Dinitrogen tetroxide is left out: its gas values include its dissociation into NO2.

Every state also carries Gharagheizi's estimate (thermo's first method for both phases, from the
table's constants) for the page. Each compound and phase is checked against every other source
available for it: CoolProp's conductivity (any of its models), the other fitted tables of the same
module (Perry's 2-314 and 2-315, within their ranges) and thermo's estimation methods from the
table's constants. Perry's fits are of the same lineage (they read within a fraction of a per cent
of the VDI fits wherever both exist), so they are shown beside and confirm nothing; a VDI fit whose
median ratio over the group lies beyond FLAG_FACTOR of every other source (CoolProp, thermo's
methods) is flagged (table_vdi_flags.csv) and makes no figure.

Plain Python floats, repr in the file, so that the tests recompute every library value.
"""
import math
import os

from validation.formulas import R

GAS_STATES, LIQUID_STATES = 8, 6
GAS_P = 1e5  # Pa
GAS_T_ABOVE_TB, GAS_T_MAX, GAS_TR_MAX = 10.0, 700.0, 2.5  # K, K, -
LIQUID_T_ABOVE_TM, LIQUID_TR = 5.0, (0.45, 0.85)  # K, -
LIQUID_P_OVER_PSAT = 1.5  # -
LEFT_OUT = {"10544-72-6": "its gas values include its dissociation (N2O4 = 2 NO2)"}
FLAG_FACTOR = 1.5  # a fit beyond this factor of every other source makes no figure
SOURCE = "VDI PPDS"

POINT_COLUMNS = ["fluid", "class", "path", "condition", "Tr", "T_K", "p_Pa", "lambda_correlation", "Cv_JmolK",
                 "band"] + [f"{name}_{route}" for route in ("ref", "pr", "cp")
                            for name in ("status", "rho", "lambda", "region", "outside")] + \
    ["told_bias", "told_mean_abs", "told_warning", "lambda_gharagheizi"]  # path()'s figure, not its label (size)
FLAG_COLUMNS = ["fluid", "CAS", "class", "path", "n", "sources", "ratio_library", "ratio_nearest", "nearest",
                "ratio_perrys", "flagged"]
SAME_LINEAGE = "Perry's"  # fits of the same measurements: shown beside, never a check of the fit


def fits():
    """CAS -> {"gas": coefficients, "liquid": coefficients} of the two VDI PPDS tables."""
    from chemicals import thermal_conductivity as k

    found = {}
    for path, frame in (("gas", k.k_data_VDI_PPDS_10), ("liquid", k.k_data_VDI_PPDS_9)):
        for cas, row in frame.iterrows():
            found.setdefault(cas, {})[path] = [float(row[c]) for c in "ABCDE"]
    return found


def polynomial(coefficients, T):
    """A + B T + C T^2 + D T^3 + E T^4, W/(m K)."""
    A, B, C, D, E = coefficients
    return A + T * (B + T * (C + T * (D + T * E)))


def critical_pressure(row):
    return float(row["Zc"]) * R * float(row["Tc"]) / float(row["Vc"])


def lee_kesler_pressure(row, T):
    """Lee-Kesler vapour pressure, Pa, from the table's Tc, pc and omega."""
    from chemicals.vapor_pressure import Lee_Kesler

    return Lee_Kesler(T, float(row["Tc"]), critical_pressure(row), float(row["omega"]))


def spaced(low, high, count):
    return [low + (high - low) * i / (count - 1) for i in range(count)]


def grid(row):
    """[(path, T, p)] of one component: the gas and liquid states above."""
    from chemicals import Tm

    Tc, Tb = float(row["Tc"]), float(row["Tb"])
    states = []
    low, high = Tb + GAS_T_ABOVE_TB, min(GAS_T_MAX, GAS_TR_MAX * Tc)
    if high > low:
        states += [("gas", T, GAS_P) for T in spaced(low, high, GAS_STATES)]
    melting = Tm(row["CAS"])
    low = max((melting or 0.0) + LIQUID_T_ABOVE_TM, LIQUID_TR[0] * Tc)
    high = LIQUID_TR[1] * Tc
    if high > low:
        states += [("liquid", T, LIQUID_P_OVER_PSAT * lee_kesler_pressure(row, T))
                   for T in spaced(low, high, LIQUID_STATES)]
    return states


def mapped(classes):
    """The table rows with a VDI PPDS fit, in the table's order, N2O4 apart."""
    available = fits()
    return [dict(row, fits=available[row["CAS"]]) for row in classes
            if row["CAS"] in available and row["CAS"] not in LEFT_OUT]


def coolprop_density(fluid, T, p, path):
    """CoolProp's density at (T, p) in the phase asked, mol/m3, or None."""
    import CoolProp.CoolProp as CP

    from validation import reference  # CoolProp's, imported where a state is asked for

    if not fluid:
        return None
    try:
        state = reference.state_of(fluid)
        state.specify_phase(CP.iphase_gas if path == "gas" else CP.iphase_liquid)
        state.update(CP.PT_INPUTS, p, T)
        rho = state.rhomolar()
    except ValueError:
        return None
    return rho if math.isfinite(rho) and rho > 0.0 else None


def gharagheizi(row, path, T):
    from chemicals import thermal_conductivity as k

    args = (T, 1000.0 * float(row["M"]), float(row["Tb"]), critical_pressure(row), float(row["omega"]))
    try:
        value = (k.Gharagheizi_gas if path == "gas" else k.Gharagheizi_liquid)(*args)
    except (ValueError, ZeroDivisionError, OverflowError):
        return None
    return value if math.isfinite(value) and value > 0.0 else None


def fluid_points(row):
    """Every VDI state of one component on the routes it has."""
    from conductivity_tools import Mixture
    from validation.table_calls import quiet, route_values
    from validation.table_regions import band, equivalent_reference_state, outside_reference

    strict = Mixture.from_names([row["name"]])
    lenient = Mixture.from_names([row["name"]], extrapolate_Cp=True)
    constants = {name: float(row[name]) for name in ("Tc", "Vc", "Zc", "omega", "M", "Tb")}

    points = []
    for path, T, p in grid(row):
        fitted = polynomial(row["fits"][path], T) if path in row["fits"] else 0.0
        if not fitted > 0.0:  # no fit, or a polynomial carried past its data to zero
            continue
        rho_reference = coolprop_density(row["coolprop"], T, p, path)
        routes = ("ref", "pr", "cp") if rho_reference else ("pr",)
        Cv = quiet(lenient.Cv, T)[0]  # None: no published ideal-gas Cp (a liquid needs none)
        point = {"fluid": row["name"], "class": row["class"], "path": path, "condition": SOURCE,
                 "Tr": T / constants["Tc"], "T_K": T, "p_Pa": p,
                 "lambda_correlation": fitted, "Cv_JmolK": Cv[0] if Cv else math.nan,
                 "band": band(T, p, constants) if path == "gas" else 0,
                 "lambda_gharagheizi": gharagheizi(row, path, T)}
        point.update(route_values(strict, lenient, T, p, rho_reference, path, routes))
        for route in ("ref", "pr", "cp"):
            rho = point.get(f"rho_{route}")
            point[f"outside_{route}"] = outside_reference(*equivalent_reference_state(constants, T, rho)) \
                if path == "gas" and rho else ""
        points.append(point)
    return points


# -- the other sources: they check the fit, never make a figure -----------------------------------

def _perrys(cas, path, T):
    from chemicals import thermal_conductivity as k

    frame = k.k_data_Perrys_8E_2_314 if path == "gas" else k.k_data_Perrys_8E_2_315
    if cas not in frame.index:
        return None
    c = frame.loc[cas]
    if not c["Tmin"] <= T <= c["Tmax"]:
        return None
    if path == "gas":  # DIPPR 102
        return c["C1"] * T ** c["C2"] / (1.0 + c["C3"] / T + c["C4"] / (T * T))
    return c["C1"] + T * (c["C2"] + T * (c["C3"] + T * (c["C4"] + T * c["C5"])))  # DIPPR 100


THERMO_SAME_LINEAGE = {"VDI_PPDS", "VDI_TABULAR", "DIPPR_PERRY_8E"}  # the fit itself, its table, Perry's


def _thermo_objects(cas):
    """thermo's (gas, liquid) conductivity objects for a CAS number, or (None, None)."""
    import thermo

    try:
        chemical = thermo.Chemical(cas)
    except Exception:  # noqa: BLE001  (thermo knows the compound or it does not)
        return None, None
    return chemical.ThermalConductivityGas, chemical.ThermalConductivityLiquid


def other_sources(row, path, T, p, thermo_objects=None):
    """name -> value, W/(m K), of every other source that answers at the state: Perry's fit (the
    same lineage), CoolProp's conductivity (any of its models) and thermo's methods within their
    own ranges (low pressure), the fitted tables of the fit's lineage apart."""
    import CoolProp.CoolProp as CP

    found = {}
    perrys = _perrys(row["CAS"], path, T)
    if perrys is not None:
        found[SAME_LINEAGE] = float(perrys)
    if row["coolprop"] and row["conductivity_model"] != "none":
        try:
            found["CoolProp"] = CP.PropsSI("L", "T", T, "P", p, row["coolprop"])
        except ValueError:
            pass
    gas, liquid = thermo_objects or _thermo_objects(row["CAS"])
    model = gas if path == "gas" else liquid
    for method in sorted(model.all_methods - THERMO_SAME_LINEAGE) if model is not None else ():
        try:
            if not model.test_method_validity(T, method):
                continue
            found[f"thermo {method}"] = model.calculate(T, method)
        except Exception:  # noqa: BLE001  (a method that fails at a state gives nothing there)
            continue
    return {name: float(value) for name, value in found.items()
            if value is not None and math.isfinite(value) and value > 0.0}


def median(values):
    ordered = sorted(values)
    middle = len(ordered) // 2
    return ordered[middle] if len(ordered) % 2 else 0.5 * (ordered[middle - 1] + ordered[middle])


def flag_row(row, states):
    """One compound-phase group's check: the fit's median ratio to the library (Peng-Robinson
    route, as forced) and to the nearest other source; flagged where every source is beyond
    FLAG_FACTOR."""
    ratios = {}
    objects = _thermo_objects(row["CAS"])
    for point in states:
        for name, value in other_sources(row, point["path"], point["T_K"], point["p_Pa"], objects).items():
            ratios.setdefault(name, []).append(point["lambda_correlation"] / value)
    medians = {name: median(values) for name, values in ratios.items()}
    perrys = medians.pop(SAME_LINEAGE, None)
    nearest = min(medians, key=lambda name: abs(math.log(medians[name]))) if medians else ""
    library = [point["lambda_correlation"] / point["lambda_pr"] for point in states if point["lambda_pr"]]
    beyond = medians and all(not 1.0 / FLAG_FACTOR <= m <= FLAG_FACTOR for m in medians.values())
    return {"fluid": row["name"], "CAS": row["CAS"], "class": row["class"], "path": states[0]["path"],
            "n": len(states), "sources": ";".join(sorted(medians)),
            "ratio_library": median(library) if library else None,
            "ratio_nearest": medians[nearest] if nearest else None, "nearest": nearest, "ratio_perrys": perrys, "flagged": int(bool(beyond))}


def fluid_rows(row):
    """(points, flag rows) of one component."""
    points = fluid_points(row)
    flags = []
    for path in ("gas", "liquid"):
        states = [point for point in points if point["path"] == path]
        if states:
            flags.append(flag_row(row, states))
    return points, flags


def all_rows(classes, processes):
    from multiprocessing import Pool

    with Pool(processes) as pool:
        found = pool.map(fluid_rows, mapped(classes), chunksize=4)
    return [p for points, _ in found for p in points], [f for _, flags in found for f in flags]


def main(output_dir, classes, processes=4):
    """Writes table_vdi_points.csv and table_vdi_flags.csv for the table's classes
    (validation.table_classes.rows)."""
    from validation import table_figures

    points, flags = all_rows(classes, processes)
    table_figures.write(os.path.join(output_dir, "table_vdi_points.csv"), POINT_COLUMNS, points)
    table_figures.write(os.path.join(output_dir, "table_vdi_flags.csv"), FLAG_COLUMNS, flags)
    return points, flags
