"""The figures of the table's map (validation.table_map) from its points, in plain Python floats
and a fixed order so that the tests recompute every committed file to the same bits: per fluid,
phase, route and region; per class; the leave-one-fluid-out table; and the share of states off
by more than twice a stated figure plus 3 points.

A class's figure, the one a fluid off the map is told, is that of the class's worst mapped fluid
in the region (the largest mean |deviation|): fluids of one class differ by more than the states of
one fluid do, and a fluid off the map may be any of them. It is tested by leaving each fluid out,
where at least CONFIRMING_FLUIDS others remain to make the figure. Deviations in per cent of CoolProp's dedicated
correlation: 100 (library / correlation - 1)."""
import csv
import math

from conductivity_tools import routes
from validation.summary import quantile, running_sum
from validation.tables import cell, write  # noqa: F401  (the map's files are written so)

# The map's density routes by their keys in the companion's table of routes, in its order (the
# columns rho_ref, rho_pr, rho_cp), and the page's name of each.
ROUTES = [route.map_key for route in routes.ROUTES]
ROUTE_NAMES = {"ref": "reference density", "pr": "Peng-Robinson", "cp": "CoolProp density"}
ALL = "all"
BAND = "near-critical band"
OUTSIDE = "outside reference range"
REGION_ORDER = ["low-density", "moderate-density", "high-density", "near-critical", BAND,
                "liquid, Tr<0.8", "liquid, Tr>=0.8"]
FACTOR = 2.0  # off by more than a factor of two: reads above twice or below half the correlation
SLACK_PCT = 3.0  # the points added to twice a figure in the share of states off it
CONFIRMING_FLUIDS = 2  # the other fluids a class figure without a fluid is made from, at least

CLASS_COLUMNS = ["name", "CAS", "formula", "coolprop", "conductivity_model", "dipole_D", "dipole_source", "polar",
                 "hydrogen_bonding", "quantum", "monatomic", "halocarbon", "class", "Tc", "Vc", "Zc", "omega", "M",
                 "Tb"]
POINT_COLUMNS = ["fluid", "class", "path", "condition", "Tr", "T_K", "p_Pa", "lambda_correlation", "Cv_JmolK",
                 "band", "T0_K", "rho0_gcm3"] + [f"{name}_{route}" for route in ROUTES for name in
                                                 ("status", "rho", "lambda", "region", "outside")] + \
    ["told_bias", "told_mean_abs", "told_for", "told_warning"]
FLOATS = {"Tr", "T_K", "p_Pa", "lambda_correlation", "Cv_JmolK", "T0_K", "rho0_gcm3", "told_bias", "told_mean_abs",
          "lambda_gharagheizi", "ratio_library", "ratio_nearest", "ratio_perrys",
          "dipole_D"} | {f"{name}_{route}" for route in ROUTES for name in ("rho", "lambda")}
INTEGERS = {"band", "told_warning", "flagged"} | {f"outside_{route}" for route in ROUTES}
STAT_COLUMNS = ["n", "bias_pct", "mean_abs_pct", "p90_abs_pct", "share_off_x2", "T_min_K", "T_max_K"]
SUMMARY_COLUMNS = ["fluid", "class", "path", "route", "region"] + STAT_COLUMNS
FIGURE_COLUMNS = ["figure_fluid", "figure_bias_pct", "figure_mean_abs_pct", "figure_p90_abs_pct"]
CLASS_FIGURE_COLUMNS = ["class", "path", "route", "region", "fluids"] + STAT_COLUMNS + FIGURE_COLUMNS
LOO_COLUMNS = ["fluid", "class", "path", "route", "region", "n", "bias_pct", "mean_abs_pct", "p90_abs_pct",
               "class_fluids", "class_n", "class_figure_fluid", "class_bias_pct", "class_mean_abs_pct",
               "class_p90_abs_pct"]
HEADLINE_COLUMNS = ["route", "figure", "states", "off", "share_off_pct", "without_figure", "groups", "groups_over"]
MIXTURE_COLUMNS = ["system", "x", "T_K", "p_Pa", "rule", "lambda_library", "lambda_coolprop", "coolprop_kind",
                   "dev_pct", "note"]


# -- files -----------------------------------------------------------------------------------------

def read(path):
    with open(path, newline="") as source:
        rows = list(csv.DictReader(source))
    for row in rows:
        for name in row:
            if name in FLOATS or name in ("lambda_library", "lambda_coolprop", "dev_pct", "share_off_x2") \
                    or name.endswith("_pct") or name in ("T_min_K", "T_max_K", "Tc", "Vc", "Zc", "omega", "M", "Tb"):
                row[name] = None if row[name] == "" else float(row[name])
            elif name in INTEGERS or name in ("n", "class_n", "fluids", "class_fluids", "states", "off"):
                row[name] = None if row[name] == "" else int(row[name])
    return rows


def csv_rows(path):
    with open(path, newline="") as source:
        return list(csv.reader(source))


def table_lines(columns, rows):
    """The CSV rows a write() of these rows gives, as lists of text."""
    return [columns] + [[cell(row.get(name)) for name in columns] for row in rows]


# -- deviations and groups -----------------------------------------------------------------------

def answered(point, route):
    value = point[f"lambda_{route}"]
    return point[f"status_{route}"] == "" and value is not None and math.isfinite(value)


def deviation_pct(point, route):
    return 100.0 * (point[f"lambda_{route}"] / point["lambda_correlation"] - 1.0)


def region(point, route):
    """The state's region on a route: the companion's region of today, with the near-critical
    band (T/Tc 1.0-1.15 above half of pc) taking the gas states outside the near-critical box."""
    found = point[f"region_{route}"]
    if point["path"] == "gas" and found != "near-critical" and point["band"]:
        return BAND
    return found


def statistics(points, route):
    deviations = [deviation_pct(point, route) for point in points]
    absolute = sorted(abs(d) for d in deviations)
    off = [d for d in deviations if d > 100.0 * (FACTOR - 1.0) or d < 100.0 * (1.0 / FACTOR - 1.0)]
    temperatures = [point["T_K"] for point in points]
    return {"n": len(points), "bias_pct": running_sum(deviations) / len(points),
            "mean_abs_pct": running_sum([abs(d) for d in deviations]) / len(points),
            "p90_abs_pct": quantile(absolute, 0.9), "share_off_x2": len(off) / len(points),
            "T_min_K": min(temperatures), "T_max_K": max(temperatures)}


def fluids_in_order(points):
    ordered = []
    for point in points:
        if point["fluid"] not in ordered:
            ordered.append(point["fluid"])
    return ordered


def selections(chosen, route):
    """(region, states) of answered states: all, each region present in the fixed order, and the
    states whose equivalent reference state lies outside the reference fluid's range."""
    on_route = [point for point in chosen if answered(point, route)]
    if not on_route:
        return
    yield ALL, on_route
    for name in REGION_ORDER:
        states = [point for point in on_route if region(point, route) == name]
        if states:
            yield name, states
    outside = [point for point in on_route if point[f"outside_{route}"] == 1]
    if outside:
        yield OUTSIDE, outside


def summary_rows(points):
    rows = []
    for (fluid, path), chosen in _by_fluid_and_path(points).items():
        for route in ROUTES:
            for name, states in selections(chosen, route):
                rows.append(dict(statistics(states, route), fluid=fluid, path=path, route=route, region=name,
                                 **{"class": chosen[0]["class"]}))
    return rows


def classes_in_order(points):
    ordered = []
    for point in points:
        if point["class"] not in ordered:
            ordered.append(point["class"])
    return ordered


def by_fluid(states):
    """[(fluid, its states)] in the order of the states."""
    return [(fluid, [point for point in states if point["fluid"] == fluid]) for fluid in fluids_in_order(states)]


def worst_fluid(groups, route):
    """(fluid, statistics) of the group of the largest mean |deviation| (the first of equals):
    the figure of a class."""
    found = None
    for fluid, states in groups:
        figure = statistics(states, route)
        if found is None or figure["mean_abs_pct"] > found[1]["mean_abs_pct"]:
            found = (fluid, figure)
    return found


def class_rows(points):
    """Per class, path, route and region: the pooled statistics of its mapped states, and the
    class's figure (its worst mapped fluid's)."""
    rows = []
    for name in classes_in_order(points):
        of_class = [point for point in points if point["class"] == name]
        for path in ("gas", "liquid"):
            chosen = [point for point in of_class if point["path"] == path]
            for route in ROUTES:
                for region_name, states in selections(chosen, route):
                    fluid, figure = worst_fluid(by_fluid(states), route)
                    rows.append(dict(statistics(states, route), path=path, route=route, region=region_name,
                                     fluids=len(fluids_in_order(states)), figure_fluid=fluid,
                                     figure_bias_pct=figure["bias_pct"], figure_mean_abs_pct=figure["mean_abs_pct"],
                                     figure_p90_abs_pct=figure["p90_abs_pct"], **{"class": name}))
    return rows


def _by_fluid_and_path(points):
    """(fluid, path) -> states, in the order of the points."""
    groups = {}
    for point in points:
        groups.setdefault((point["fluid"], point["path"]), []).append(point)
    return groups


def _index(points, route):
    """(fluid, path, region) -> answered states on a route, regions as selections() cuts them."""
    index = {}
    for (fluid, path), chosen in _by_fluid_and_path(points).items():
        for name, states in selections(chosen, route):
            index[(fluid, path, name)] = states
    return index


def leave_one_out_rows(points):
    """Each fluid's own figures beside its class's figure made from the other fluids of the class
    (where at least CONFIRMING_FLUIDS of them have states there)."""
    classes = {point["fluid"]: point["class"] for point in points}
    rows = []
    for route in ROUTES:
        index = _index(points, route)
        members = {}  # (class, path, region) -> [(fluid, states)] in the order of the index
        for (fluid, path, name), states in index.items():
            members.setdefault((classes[fluid], path, name), []).append((fluid, states))
        for (fluid, path, name), states in index.items():
            others = [(other, chosen) for other, chosen in members[(classes[fluid], path, name)]
                      if other != fluid]
            row = dict(statistics(states, route), fluid=fluid, path=path, route=route, region=name,
                       class_fluids=len(others), class_n=sum(len(chosen) for _, chosen in others),
                       **{"class": classes[fluid]})
            if len(others) >= CONFIRMING_FLUIDS:
                other, figure = worst_fluid(others, route)
                row.update(class_figure_fluid=other, class_bias_pct=figure["bias_pct"],
                           class_mean_abs_pct=figure["mean_abs_pct"], class_p90_abs_pct=figure["p90_abs_pct"])
            rows.append(row)
    return rows


def _is_off(deviation, figure):
    return abs(deviation) > FACTOR * figure + SLACK_PCT


def _groups_over(having, route):
    """(fluid-and-phase groups, those whose mean |deviation| exceeds twice their mean figure)."""
    groups = {}
    for point, figure in having:
        groups.setdefault((point["fluid"], point["path"]), []).append((abs(deviation_pct(point, route)), figure))
    over = 0
    for members in groups.values():
        if running_sum([d for d, _ in members]) > FACTOR * running_sum([f for _, f in members]):
            over += 1
    return len(groups), over


def headline_rows(points, summary, classes, loo):
    """The share of answered states off by more than twice a figure plus 3 points, for the
    figure told today (path() on the Peng-Robinson route) and for the map's own figures of the
    state's fluid, its class (its worst mapped fluid's), and its class without the fluid; per route."""
    own = {(row["fluid"], row["path"], row["route"], row["region"]): row["mean_abs_pct"] for row in summary}
    of_class = {}
    for row in classes:
        of_class[(row["class"], row["path"], row["route"], row["region"])] = row["figure_mean_abs_pct"]
    without = {(row["fluid"], row["path"], row["route"], row["region"]): row.get("class_mean_abs_pct")
               for row in loo}
    rows = []
    for route in ROUTES:
        states = [point for point in points if answered(point, route)]
        keyed = [((point["fluid"], point["path"], route, region(point, route)),
                  (point["class"], point["path"], route, region(point, route))) for point in states]
        told = route == routes.PENG_ROBINSON.map_key  # path()'s figures, recorded on that route
        figures = {"told today": [point["told_mean_abs"] for point in states] if told else None,
                   "own fluid": [own.get(by_fluid) for by_fluid, _ in keyed],
                   "class": [of_class.get(by_class) for _, by_class in keyed],
                   "class without the fluid": [without.get(by_fluid) for by_fluid, _ in keyed]}
        for name, stated in figures.items():
            if stated is None:
                continue
            with_figure = list(zip(states, stated))
            having = [(point, figure) for point, figure in with_figure if figure is not None]
            off = [point for point, figure in having if _is_off(deviation_pct(point, route), figure)]
            groups, over = _groups_over(having, route)
            rows.append({"route": route, "figure": name, "states": len(having), "off": len(off),
                         "share_off_pct": 100.0 * len(off) / len(having) if having else None,
                         "without_figure": len(with_figure) - len(having), "groups": groups, "groups_over": over})
    return rows


def derived_tables(points):
    summary = summary_rows(points)
    classes = class_rows(points)
    loo = leave_one_out_rows(points)
    return {"table_summary.csv": (SUMMARY_COLUMNS, summary),
            "table_class_figures.csv": (CLASS_FIGURE_COLUMNS, classes),
            "table_leave_one_out.csv": (LOO_COLUMNS, loo),
            "table_headline.csv": (HEADLINE_COLUMNS, headline_rows(points, summary, classes, loo))}
