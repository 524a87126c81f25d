"""The figures the companion quotes at a call, from the committed enlarged map of the table's
compounds (validation.table_sources: CoolProp's dedicated correlations, docs/accuracy/table_points.csv,
and the VDI PPDS fits, table_vdi_points.csv): per compound, per class and over all measured
compounds, by path, density route (ref: a density given; pr: Peng-Robinson; cp: CoolProp) and the
companion's own region of the state, made from the states it answers (the refused ones,
validation.table_refusals, left out); and the class of every component of the table. A class's
figures are validation.table_enlarged.class_figure's (an upper quantile of its measured compounds'
mean |deviation| in the region), over the temperatures of all its compounds there.

    python -m validation.runtime_figures [MAP_DIR] [OUTPUT]   (docs/accuracy, the package's CSV)

kind: fluid, class, all (figures) or member (a component of the table and its class). Per cent,
to 0.01; temperatures in K, to 0.1.
"""
import os
import sys

from validation import ACCURACY, ROOT
from validation.summary import running_sum
from validation import table_sources
from validation.table_enlarged import class_figure, compound_figure
from validation.table_figures import ALL, ROUTES, answered, by_fluid, read, statistics, write
from validation.table_refusals import ROUTE, refusal_rows
from validation.table_regions import runtime_region

OUTPUT = os.path.join(ROOT, "conductivity_tools", "table_figures.csv")
COLUMNS = ["kind", "name", "CAS", "class", "path", "route", "region", "n", "bias_pct", "mean_abs_pct", "p90_abs_pct",
           "T_min_K", "T_max_K", "density_bias_pct", "density_mean_abs_pct", "fluids"]
REGIONS = ["low-density", "moderate-density", "high-density", "near-critical", "near-critical band", "liquid, Tr<0.8",
           "liquid, Tr>=0.8"]


def refused(point, refusals, constants):
    for row in refusals:
        if row["fluid"] == point["fluid"] and row["path"] == point["path"]:
            if row["path"] == "liquid":
                return True
            if row["region"]:
                if runtime_region(point, ROUTE, constants) == row["region"]:
                    return True
            elif point["T_K"] >= row["T_from_K"]:
                return True
    return False


def _density(states, route):
    """The route's own part: its density's mean and mean absolute deviation from CoolProp's, per cent."""
    deviations = [100.0 * (point[f"rho_{route}"] / point["rho_ref"] - 1.0) for point in states
                  if point["rho_ref"] and point[f"rho_{route}"] is not None]
    if not deviations:
        return {"density_bias_pct": 0.0, "density_mean_abs_pct": 0.0}
    return {"density_bias_pct": round(running_sum(deviations) / len(deviations), 2),
            "density_mean_abs_pct": round(running_sum([abs(d) for d in deviations]) / len(deviations), 2)}


def _rounded(figure):
    return {"n": figure["n"], "bias_pct": round(figure["bias_pct"], 2),
            "mean_abs_pct": round(figure["mean_abs_pct"], 2),
            "p90_abs_pct": round(figure["p90_abs_pct"], 2), "T_min_K": round(figure["T_min_K"], 1),
            "T_max_K": round(figure["T_max_K"], 1)}


def _figure(kind, members, route, whole):
    """The statistics and the density part of a group of states (`whole`: the group's states on
    the path): a compound's compound_figure, a class's class_figure, all compounds' pooled, over
    the temperatures of the whole group."""
    pooled = statistics(members, route)
    if kind == "fluid":
        figure = dict(compound_figure(members, route, whole), T_min_K=pooled["T_min_K"], T_max_K=pooled["T_max_K"])
        return dict(_rounded(figure), **_density(members, route))
    if kind != "class":
        return dict(_rounded(pooled), **_density(members, route))
    figure = dict(class_figure(by_fluid(members), route), T_min_K=pooled["T_min_K"], T_max_K=pooled["T_max_K"])
    return dict(_rounded(figure), fluids=figure["fluids"], **_density(members, route))


def _rows(kind, name, cas, of_class, states, constants):
    """Figure rows of a group of states: every path, route and region it has, "all" first. A
    compound with no state at a reference density (CoolProp has no equation of state for it: the
    VDI fits' states at 1 bar and near saturation) is told its Peng-Robinson figures at a density
    given, their density part apart: the liquid rule does not use the density, and at 1 bar the two
    densities move the gas values by 0.03 % at most where both exist."""
    rows = []
    for path in ("gas", "liquid"):
        for route in ROUTES:
            taken = route
            chosen = [point for point in states if point["path"] == path and answered(point, route)]
            if not chosen and kind == "fluid" and route == "ref":
                taken = "pr"
                chosen = [point for point in states if point["path"] == path and answered(point, taken)]
            if not chosen:
                continue
            groups = [(ALL, chosen)] + [(region, [point for point in chosen
                                                  if runtime_region(point, taken, constants) == region])
                                        for region in REGIONS]
            for region, members in groups:
                if members:
                    figure = _figure(kind, members, taken, chosen)
                    if taken != route:
                        figure.update(density_bias_pct=0.0, density_mean_abs_pct=0.0)
                    rows.append(dict(figure, kind=kind, name=name, CAS=cas, path=path, route=route, region=region,
                                     **{"class": of_class}))
    return rows


def figure_rows(points, classes):
    refusals = refusal_rows(points, classes)
    constants = {row["name"]: row for row in classes}
    kept = [point for point in points if not refused(point, refusals, constants)]
    cas_of = {row["name"]: row["CAS"] for row in classes}
    rows = []
    fluids, class_names = [], []
    for point in kept:
        if point["fluid"] not in fluids:
            fluids.append(point["fluid"])
        if point["class"] not in class_names:
            class_names.append(point["class"])
    for fluid in fluids:
        states = [point for point in kept if point["fluid"] == fluid]
        rows += _rows("fluid", fluid, cas_of[fluid], states[0]["class"], states, constants)
    for name in class_names:
        rows += _rows("class", name, "", name, [point for point in kept if point["class"] == name], constants)
    rows += _rows("all", "all mapped fluids", "", "", kept, constants)
    rows += [{"kind": "member", "name": row["name"], "CAS": row["CAS"], "class": row["class"]} for row in classes]
    return rows


def main(argv):
    folder = argv[1] if len(argv) > 1 else ACCURACY
    output = argv[2] if len(argv) > 2 else OUTPUT
    rows = figure_rows(table_sources.states(folder), read(os.path.join(folder, "table_classes.csv")))
    write(output, COLUMNS, rows)
    print(f"{output}: {len(rows)} rows")


if __name__ == "__main__":
    main(sys.argv)
