"""The map of what the component table reaches: every component of conductivity_tools'
table for which CoolProp has a conductivity correlation of its own (not its extended
corresponding-states estimate), on the map's gas and liquid grids (validation.reference),
through the companion as a user calls it (`Mixture.from_names`: the table's constants and its
Cp polynomial), on three density routes at each state (T, p):

    reference    the library at CoolProp's density: the method's own error
    pr           the density from Peng-Robinson (the default route from a pressure): end to end
    coolprop     the density from CoolProp (eos="coolprop"): end to end

    python -m validation.table_map [OUTPUT_DIR]       (docs/accuracy; the `validation` and `field`
                                                      extras; about 10 s on four processes)
    python -m validation.table_map --figures [DIR]    (the figures, the page, the refusals and the
                                                      companion's figures from the committed points)

Writes table_classes.csv (every row of the table, its class and CoolProp model), table_points.csv,
the VDI PPDS states of every table compound with such a fit (validation.table_vdi:
table_vdi_points.csv, table_vdi_flags.csv), the figures made from them (validation.table_figures,
validation.table_enlarged), and, for docs/accuracy, the package's refusals.csv and table_figures.csv
(validation.table_refusals, validation.runtime_figures). It reads whatever the component table
holds: after the table changes, this one command remakes the map. A state's status and the figure
path() told (told_*) are the installed companion's: install the package again and run it a second
time where the refusals changed. The companion is the thing judged
here, called only through its public API; the library values it returns are recomputed bit for
bit by the tests from the committed constants, Cv and densities through validation.library.
"""
import os
import sys
from multiprocessing import Pool

from validation import (ACCURACY, ROOT, grids, runtime_figures, table_classes, table_enlarged,
                        table_figures, table_page, table_refusals, table_sources, table_vdi)
from validation.table_calls import ROUTES, quiet, route_values
from validation.table_regions import band, equivalent_reference_state, outside_reference

TABLE = os.path.join(ROOT, "conductivity_tools", "components.csv")
PROCESSES = 4
# Ordinary temperatures, K, for the fluids whose grid (T/Tc up to 3) ends below them: helium, hydrogen
# and the other light gases at the temperatures they are used at; every 10 K from 200 to 250 K, where
# helium's ratio to its reference passes the factor of two (1.37 at 200 K, 2.44 at 250 K), so that
# its figure and its refusal there are measured, not interpolated over 50 K.
ORDINARY_T = [200.0, 210.0, 220.0, 230.0, 240.0, 250.0, 300.0, 350.0, 400.0, 450.0, 500.0]


def ordinary_points(fluid):
    """Gas states at ORDINARY_T above the grid's highest T/Tc, at the grid's pressures."""
    import CoolProp.CoolProp as CP

    from validation import reference  # CoolProp's, where its states are asked for

    state = reference.state_of(fluid)
    Tc = state.T_critical()
    highest = max(grids.GAS_TR) * Tc
    points = []
    for T in ORDINARY_T:
        if T <= highest or T > state.Tmax():
            continue
        for p_bar in grids.GAS_P_BAR:
            p = p_bar * grids.BAR
            row = reference.point(state, CP.PT_INPUTS, p, T, T, p) if p <= state.pmax() else None
            if row is not None:
                points.append(dict(row, Tr=T / Tc, condition="ordinary T"))
    return points


def mapped(classes):
    """The table rows CoolProp has a dedicated conductivity correlation for."""
    return [row for row in classes if row["conductivity_model"] == "dedicated"]


def fluid_points(row):
    """Every gas and liquid state of one mapped fluid."""
    from validation import reference  # CoolProp's, where its states are asked for

    from conductivity_tools import Mixture

    strict = Mixture.from_names([row["name"]])
    lenient = Mixture.from_names([row["name"]], extrapolate_Cp=True)
    constants = {name: float(row[name]) for name in ("Tc", "Vc", "Zc", "omega", "M", "Tb")}
    points = []
    for path in ("gas", "liquid"):
        states = (reference.gas_points(row["coolprop"]) + ordinary_points(row["coolprop"]) if path == "gas"
                  else reference.liquid_points(row["coolprop"]))
        for state in states:
            T, p = state["T_K"], state["p_Pa"]
            point = {"fluid": row["name"], "class": row["class"], "path": path, "condition": state["condition"],
                     "Tr": state["Tr"], "T_K": T, "p_Pa": p, "lambda_correlation": state["lambda_reference"],
                     "Cv_JmolK": quiet(lenient.Cv, T)[0][0]}
            point.update(route_values(strict, lenient, T, p, state["rho_molm3"], path))
            point["band"] = band(T, p, constants) if path == "gas" else 0
            for route in ROUTES:
                rho = point[f"rho_{route}"]
                flag = ""
                if path == "gas" and rho:
                    flag = outside_reference(*equivalent_reference_state(constants, T, rho))
                point[f"outside_{route}"] = flag
            if path == "gas":
                T0, rho0 = equivalent_reference_state(constants, T, state["rho_molm3"])
                point["T0_K"], point["rho0_gcm3"] = f"{T0:.6g}", f"{rho0:.6g}"  # for reading; the flags hold the bits
            points.append(point)
    return points


def all_points(rows):
    with Pool(PROCESSES) as pool:
        found = pool.map(fluid_points, rows, chunksize=1)
    return [point for points in found for point in points]


AIR = (["nitrogen", "oxygen", "argon"], [0.7812, 0.2096, 0.0092])
HELIUM_PARTNERS = ["carbon dioxide", "methane", "nitrogen", "ethane", "propane"]
HELIUM_FRACTIONS = [0.25, 0.5, 0.75]
ROOM_T, ATMOSPHERE = 300.0, 101325.0  # K, Pa
RULES = {"dense": "corresponding-states", "low-pressure": "low-pressure"}


def coolprop_mixture(names, x, T, p):
    """CoolProp's HEOS mixture conductivity at (T, p), or None where it has none."""
    import CoolProp.CoolProp as CP

    fluids = table_classes.coolprop_fluids()
    from conductivity_tools import components

    state = CP.AbstractState("HEOS", "&".join(fluids[components.CAS[components.table_name(n)]] for n in names))
    state.set_mole_fractions(x)
    try:
        state.update(CP.PT_INPUTS, p, T)
        return state.conductivity()
    except ValueError:
        return None


def coolprop_linear_mean(names, x, T, p):
    """The mole-fraction mean of CoolProp's pure-fluid conductivities at (T, p), W/(m K)."""
    import CoolProp.CoolProp as CP

    from conductivity_tools import components

    fluids = table_classes.coolprop_fluids()
    total = 0.0
    for name, xi in zip(names, x):
        total += xi * CP.PropsSI("L", "T", T, "P", p, fluids[components.CAS[components.table_name(name)]])
    return total


def mixture_rows(system, names, x, reference, kind):
    from conductivity_tools import Mixture

    mixture = Mixture.from_names(names)
    rows = []
    if kind == "HEOS mixture" and reference is not None:
        mean = coolprop_linear_mean(names, x, ROOM_T, ATMOSPHERE)
        kind += f" (mole-fraction mean of its pure values: {100.0 * (reference / mean - 1.0):+.2f} %)"
    for rule, gas_rule in RULES.items():
        value, _, error = quiet(mixture.conductivity, ROOM_T, x, p=ATMOSPHERE, gas_rule=gas_rule)
        note = error and f"{error} (the rule does not answer)"
        if error == "RefusedError":  # the companion refuses the state: its number as asked for anyway
            value, _, error = quiet(mixture.conductivity, ROOM_T, x, p=ATMOSPHERE, gas_rule=gas_rule,
                                     accept_poor=True)
            note = "RefusedError (the number with accept_poor=True)"
        rows.append({"system": system, "x": "/".join(repr(v) for v in x), "T_K": ROOM_T, "p_Pa": ATMOSPHERE,
                     "rule": rule, "lambda_library": value, "lambda_coolprop": reference, "coolprop_kind": kind,
                     "dev_pct": 100.0 * (value / reference - 1.0) if value is not None and reference else None,
                     "note": note})
    return rows


def mixture_checks():
    """Air against CoolProp's pseudo-pure air and its N2/O2/Ar mixture; helium with five gases at
    1 atm against CoolProp's mixture conductivity, on the dense and the low-pressure rules."""
    import CoolProp.CoolProp as CP

    names, x = AIR
    rows = mixture_rows("air", names, x, CP.PropsSI("L", "T", ROOM_T, "P", ATMOSPHERE, "Air"), "pseudo-pure Air")
    rows += mixture_rows("air", names, x, coolprop_mixture(names, x, ROOM_T, ATMOSPHERE), "HEOS mixture")
    for partner in HELIUM_PARTNERS:
        for x_he in HELIUM_FRACTIONS:
            x = [x_he, 1.0 - x_he]
            rows += mixture_rows(f"helium-{partner}", ["helium", partner], x,
                                 coolprop_mixture(["helium", partner], x, ROOM_T, ATMOSPHERE), "HEOS mixture")
    return rows


def write_all(output_dir, classes, points, mixtures):
    def path_of(name):
        return os.path.join(output_dir, name)

    table_figures.write(path_of("table_classes.csv"), table_figures.CLASS_COLUMNS, classes)
    table_figures.write(path_of("table_points.csv"), table_figures.POINT_COLUMNS, points)
    table_figures.write(path_of("table_mixtures.csv"), table_figures.MIXTURE_COLUMNS, mixtures)
    write_figures(output_dir)


def package_files(output_dir):
    """(refusals, runtime figures) paths: the package's own for the committed map, else beside the map."""
    if os.path.abspath(output_dir) == os.path.abspath(ACCURACY):
        return table_refusals.OUTPUT, runtime_figures.OUTPUT
    return os.path.join(output_dir, "refusals.csv"), os.path.join(output_dir, "table_figures.csv")


def write_figures(output_dir):
    """The figures, the page, the refusals and the figures the companion quotes, from the committed
    points, classes and mixtures (no CoolProp)."""
    def path_of(name):
        return os.path.join(output_dir, name)

    points = table_figures.read(path_of("table_points.csv"))  # the figures from the committed text
    classes = table_figures.read(path_of("table_classes.csv"))
    derived = table_figures.derived_tables(points)
    for name, (columns, rows) in derived.items():
        table_figures.write(path_of(name), columns, rows)
    enlarged = enlarged_tables(output_dir, classes)
    for name, (columns, rows) in enlarged.items():
        table_figures.write(path_of(name), columns, rows)
    refusals, figures = package_files(output_dir)
    states = table_sources.states(output_dir)
    table_figures.write(refusals, table_refusals.COLUMNS, table_refusals.refusal_rows(states, classes))
    table_figures.write(figures, runtime_figures.COLUMNS, runtime_figures.figure_rows(states, classes))
    with open(path_of("table_map.md"), "w", encoding="utf-8") as out:
        out.write(table_page.text(derived, table_figures.read(path_of("table_mixtures.csv")), classes, enlarged,
                                  table_sources.read_flags(output_dir)))


def enlarged_tables(folder, classes):
    """The enlarged map's tables (validation.table_enlarged) from a map folder, over the states the
    companion answers (those the refusals hold, validation.table_refusals, apart)."""
    states = table_sources.states(folder)
    constants = {row["name"]: row for row in classes}
    refusals = table_refusals.refusal_rows(states, classes)
    kept = [point for point in states if not runtime_figures.refused(point, refusals, constants)]
    return table_enlarged.derived_tables(kept, constants)


def main(output_dir):
    import CoolProp

    from validation import warn_unless_pinned

    warn_unless_pinned(CoolProp, "CoolProp")
    os.makedirs(output_dir, exist_ok=True)
    classes = table_classes.rows(TABLE)
    points = all_points(mapped(classes))
    mixtures = mixture_checks()
    table_vdi.main(output_dir, classes, PROCESSES)
    write_all(output_dir, classes, points, mixtures)


if __name__ == "__main__":
    arguments = [argument for argument in sys.argv[1:] if argument != "--figures"]
    (write_figures if "--figures" in sys.argv[1:] else main)(arguments[0] if arguments else ACCURACY)
