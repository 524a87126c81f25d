"""Write the accuracy map of docs/accuracy: the library against CoolProp's reference
correlations on CoolProp's own constants, densities and ideal-gas heat capacities, with the
printed reference-fluid forms and two peers on the same gas states.

    python -m validation.accuracy [OUTPUT_DIR]       (from the repository's root)

Needs the installed library and the `validation` extra at the releases of constraints.txt
(CoolProp, numpy, matplotlib); the peers are installed into environments of their own, the
benchmark's (.venv-peer-*, validation/peer_environments.py). With those releases it regenerates
every committed file of docs/accuracy byte for byte.
"""
import os
import sys

import CoolProp

from validation import ACCURACY, grids, library, mixtures, page, peers, pictures, reference, tables, warn_unless_pinned
from validation.formulas import R


def scope(fluid, path):
    return "in" if grids.in_scope(fluid, path) else "out"


def fluid_points(fluid, path, constants):
    states = reference.gas_points(fluid) if path == "gas" else reference.liquid_points(fluid)
    for row in states:
        row.update(fluid=fluid, path=path, scope=scope(fluid, path))
        row["lambda_library"] = library.conductivity(constants, path, row["T_K"], row["rho_molm3"], row["Cv_JmolK"])
        row["lambda_printed_forms"] = (library.printed_forms(constants, row["T_K"], row["rho_molm3"], row["Cv_JmolK"])
                                       if path == "gas" else None)
    return states


def all_points(constants_by_fluid):
    points = []
    for path in ("gas", "liquid"):
        for fluid in grids.fluids_of(path):
            points += fluid_points(fluid, path, constants_by_fluid[fluid])
    return points


def switch_steps(constants_by_fluid, points):
    """The step at 1 Pa for every gas fluid at each temperature of its gas states."""
    steps = []
    for fluid in grids.fluids_of("gas"):
        temperatures = sorted({(row["Tr"], row["T_K"]) for row in points if row["fluid"] == fluid
                               and row["path"] == "gas"})
        for Tr, T in temperatures:
            Cv = reference.ideal_gas_Cv_at(fluid, T)
            below, above = library.switch_step(constants_by_fluid[fluid], T, Cv)
            rho = library.switch_densities(T)[0]
            steps.append({"fluid": fluid, "scope": scope(fluid, "gas"), "Tr": Tr, "T_K": T, "Cv_JmolK": Cv,
                          "lambda_dilute_below_1Pa": below, "lambda_dense_above_1Pa": above,
                          "step_pct": 100.0 * (below / above - 1.0), "p_Pa": (R * rho) * T,
                          "lambda_reference": reference.dilute_reference(fluid, T, rho)})
    return steps


def critical_isotherm(constants_by_fluid):
    """The library against the reference along T = Tc near the critical density, every gas fluid."""
    rows = []
    for fluid in grids.fluids_of("gas"):
        for row in reference.critical_isotherm_points(fluid):
            row.update(fluid=fluid, scope=scope(fluid, "gas"))
            row["lambda_library"] = library.conductivity(constants_by_fluid[fluid], "gas", row["T_K"],
                                                         row["rho_molm3"], row["Cv_JmolK"])
            rows.append(row)
    return rows


def main(output_dir):
    warn_unless_pinned(CoolProp, "CoolProp")
    os.makedirs(output_dir, exist_ok=True)
    fluids = grids.all_fluids()
    fluids += [name for name in mixtures.fluids() if name not in fluids]
    constants = [reference.constants(fluid) for fluid in fluids]
    constants_by_fluid = {row["fluid"]: row for row in constants}
    points = all_points(constants_by_fluid)
    peers.add_peer_columns(points, constants_by_fluid,
                           peers.committed_points(os.path.join(ACCURACY, "reference_points.csv")))
    steps = switch_steps(constants_by_fluid, points)
    critical = critical_isotherm(constants_by_fluid)
    mixture_points = mixtures.make_points(constants_by_fluid, reference.ideal_gas_Cv_at)
    derived = page.derived_tables(constants, points, steps, critical, mixture_points)

    def path_of(name):
        return os.path.join(output_dir, name)

    tables.write(path_of("constants.csv"), tables.CONSTANTS_COLUMNS, constants)
    tables.write(path_of("reference_points.csv"), tables.POINT_COLUMNS, points)
    tables.write(path_of("switch_steps.csv"), tables.STEP_COLUMNS, steps)
    tables.write(path_of("critical_isotherm.csv"), tables.CRITICAL_COLUMNS, critical)
    tables.write(path_of("mixture_points.csv"), tables.MIXTURE_POINT_COLUMNS, mixture_points)
    for name in page.DERIVED:
        tables.write(path_of(name), page.DERIVED[name], derived[name])
    with open(path_of("accuracy.md"), "w", encoding="utf-8") as out:
        out.write(page.text(CoolProp.__version__, derived))
    pictures.draw(output_dir, output_dir)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ACCURACY)
