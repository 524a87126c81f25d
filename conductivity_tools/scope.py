"""How far to trust a number: the accuracy maps' figures for a state, the components the
method is not for, and where the method is refused. The region of a state is one of its facts
(`state`); `words` writes what a call owes.

The figures of a state are the map of the table's fluids (docs/accuracy/table_map.md), copied
into table_figures.csv beside this file by ``python -m validation.runtime_figures``: per fluid,
class and all mapped fluids, path, density route and region, deviation = library / CoolProp's
dedicated correlation - 1, in per cent. The measured mixtures' figures are the older map's
(accuracy_figures.csv, by ``python -m validation.scope_figures``).
"""
from __future__ import annotations

import os

from . import components as _table

TYPE_CHECKING = False  # typing and functools stay unimported at run time (see _light)
if TYPE_CHECKING:
    from collections.abc import Sequence
    from functools import cache
    from typing import NamedTuple, Optional
else:
    from ._light import NamedTuple, cache

FIGURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "accuracy_figures.csv")
# Components the method is not for, by CAS number, when the table has no mark of its own.
NOT_FOR = {"1333-74-0": "quantum", "7782-39-0": "quantum", "7440-59-7": "quantum", "7440-01-9": "quantum",
           "7732-18-5": "polar", "7664-41-7": "polar", "7664-39-3": "polar"}


class Figure(NamedTuple):
    """The accuracy map's figures for one case."""

    label: str
    """What they are for: a fluid, a class of fluids or a measured system, and the region."""
    states: int
    """Number of states (or measured points) behind them."""
    bias: float
    """Mean deviation, per cent."""
    mean_abs: float
    """Mean absolute deviation, per cent."""
    T_range: Optional[tuple[float, float]]
    """Temperatures the figures cover, K, for a single fluid; else None."""
    p90_abs: float = float("nan")
    """90th percentile of |deviation|, per cent."""
    kind: str = ""
    """"fluid" (the component's own), "class", "all" (every mapped fluid) or "mixture" (the
    components' figures weighted by their mole fractions)."""
    density_bias: float = 0.0
    """The density route's own part: the mean deviation of its density from CoolProp's, per cent."""
    density_mean_abs: float = 0.0
    """Its mean absolute deviation, per cent."""



@cache
def _figures() -> dict[tuple[str, str, str, str], Figure]:
    import csv  # the map's figures are read at their first use

    table: dict[tuple[str, str, str, str], Figure] = {}
    with open(FIGURES, newline="") as source:
        for row in csv.DictReader(line for line in source if not line.startswith("#")):
            kind, name = row["kind"], row["fluid"]
            span = (float(row["T_min_K"]), float(row["T_max_K"])) if row["T_min_K"] else None
            label = {"fluid": name, "class": name, "all": "all fluids in scope", "mixture": name}[kind]
            figure = Figure(f"{label} ({row['path']}, {row['region']})", int(row["n"]), float(row["bias_pct"]),
                            float(row["mean_abs_pct"]), span)
            for key in {name, row["CAS"], name.lower()} - {""}:
                table[(kind, key, row["path"], row["region"])] = figure
            if kind == "all":
                table[("all", "", row["path"], row["region"])] = figure
    return table


def not_for(cas: str, name: str) -> Optional[str]:
    """Why the method is not for a component ("quantum", "polar"), or None."""
    row_name = _table.find(name)  # a component of the caller's own is no row: no close-match search
    found = _table.not_for(row_name) if row_name is not None else None
    return found or NOT_FOR.get(cas)


def own_figure(cas: str, name: str, path: str) -> Optional[Figure]:
    """The table map's figures over all regions of a path ("gas" or "liquid") for the component
    at the reference density: its own, else its class's (`component_figure`)."""
    return component_figure(cas, name, path, "ref", "all")


def monatomic_figures() -> tuple[Optional[Figure], Optional[Figure]]:
    """The map's measured mixture of a monatomic gas (benzene-argon at about 1 atm) on the dense
    rule and on the low-pressure rule."""
    figures = _figures()
    return (figures.get(("mixture", "benzene-argon", "gas", "about 1 atm")),
            figures.get(("mixture", "benzene-argon", "dilute gas", "about 1 atm")))


REFUSALS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "refusals.csv")


class Refusal(NamedTuple):
    """Where the map measures the method off by more than a factor of two for a fluid: made
    from its states on the Peng-Robinson route by ``python -m validation.table_refusals``."""

    fluid: str
    """The map's name of the fluid."""
    path: str
    """"liquid", or "gas" from `T_from` up."""
    T_from: float
    """K: the lowest temperature the refusal holds from (0 for a liquid)."""
    states: int
    """The map's states behind it."""
    ratio_range: tuple[float, float]
    """The lowest and highest library / reference over them."""
    bias: float
    """Their mean deviation, per cent."""
    T_range: tuple[float, float]
    """The temperatures they were measured over, K."""
    region: str = ""
    """The companion's region of the state it holds in; "" for a liquid, or every gas state from
    `T_from` up."""


@cache
def _refusals() -> dict[tuple[str, str], list[Refusal]]:
    import csv

    found: dict[tuple[str, str], list[Refusal]] = {}
    with open(REFUSALS, newline="") as source:
        for row in csv.DictReader(source):
            refusal = Refusal(row["fluid"], row["path"], float(row["T_from_K"] or 0.0), int(row["n"]),
                              (float(row["ratio_min"]), float(row["ratio_max"])), float(row["bias_pct"]),
                              (float(row["T_min_K"]), float(row["T_max_K"])), row["region"])
            for key in {row["CAS"], row["fluid"], row["fluid"].lower()}:
                found.setdefault((key, row["path"]), []).append(refusal)
    return found


def refusals(cas: str, name: str, path: str) -> list[Refusal]:
    """The map's refusals of a component on a path ("liquid" or "gas"), in the file's order."""
    table = _refusals()
    for key in (cas, name, name.lower()):
        found = table.get((key, path))
        if found is not None:
            return list(found)
    return []


def refusal(cas: str, name: str, path: str) -> Optional[Refusal]:
    """The map's refusal of a component as a liquid, or as a gas from a temperature up, or None."""
    return next((found for found in refusals(cas, name, path) if not found.region), None)


def refusal_at(cas: str, name: str, path: str, T: float, region: str) -> Optional[Refusal]:
    """The map's refusal that holds for a component at T (K) in a region on a path, or None."""
    for found in refusals(cas, name, path):
        if found.region == region or (not found.region and (path == "liquid" or T >= found.T_from)):
            return found
    return None


def refused_gas_regions(cas: str, name: str, codes: dict[str, int]) -> int:
    """The regions in which the map refuses a component as a gas: the sum of 1 << code over
    their codes (`codes`: region name to code)."""
    return sum(1 << codes[found.region] for found in refusals(cas, name, "gas") if found.region)


TABLE_FIGURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "table_figures.csv")
ROUTE_NAMES = {"ref": "at the density given", "pr": "Peng-Robinson density", "cp": "CoolProp density"}


@cache
def _table_figures() -> tuple[dict[tuple[str, str, str, str, str], Figure], dict[str, str]]:
    """The table map's figures by (kind, fluid or class, path, route, region), and the class of
    every component of the table by CAS number and name (table_figures.csv, made from the map
    by ``python -m validation.runtime_figures``)."""
    import csv

    figures: dict[tuple[str, str, str, str, str], Figure] = {}
    classes: dict[str, str] = {}
    with open(TABLE_FIGURES, newline="") as source:
        for row in csv.DictReader(source):
            kind, name = row["kind"], row["name"]
            if kind == "member":
                for key in (row["CAS"], name, name.lower()):
                    classes.setdefault(key, row["class"])
                continue
            worst = f"; those of its worst mapped fluid there, {row['figure_fluid']}" if row["figure_fluid"] else ""
            label = ({"fluid": f"{name}'s own figures", "class": f"the class {name}"}.get(kind, name)
                     + f" ({row['path']}, {ROUTE_NAMES[row['route']]}, {row['region']}{worst})")
            figure = Figure(label, int(row["n"]), float(row["bias_pct"]), float(row["mean_abs_pct"]),
                            (float(row["T_min_K"]), float(row["T_max_K"])), float(row["p90_abs_pct"]), kind,
                            float(row["density_bias_pct"]), float(row["density_mean_abs_pct"]))
            keys = {name, name.lower(), row["CAS"]} - {""} if kind == "fluid" else {name}
            for key in keys:
                figures[(kind, key, row["path"], row["route"], row["region"])] = figure
    return figures, classes


def component_figure(cas: str, name: str, path: str, route: str, region: str) -> Figure:
    """The table map's figure of one component at a region: its own where the map holds the
    fluid (in that region, else over all its states on the path), else its class's (the class's
    worst mapped fluid there: a fluid off the map may be any of the class), else that of every
    mapped fluid."""
    figures, classes = _table_figures()
    of_class = classes.get(cas) or classes.get(name) or classes.get(name.lower()) or ""
    for where in (region, "all"):
        for key in (cas, name, name.lower()):
            found = figures.get(("fluid", key, path, route, where))
            if found is not None:
                return found
        found = figures.get(("class", of_class, path, route, where))
        if found is not None:
            return found
    return figures.get(("all", "all mapped fluids", path, route, region)) or \
        figures[("all", "all mapped fluids", path, route, "all")]


def _is_monatomic(name: str) -> bool:
    row_name = _table.find(name)  # None for a component of the caller's own, not in the table
    return row_name is not None and _table.is_monatomic(row_name)


def monatomic_pair_loss() -> Optional[Figure]:
    """The dense rule's measured loss in a mixture with a monatomic gas, per 4 x (1 - x) of the
    monatomic fraction x: benzene-argon's deviation beyond its pure ends' (validation.scope_figures)."""
    return _figures().get(("mixture", "monatomic pairs", "gas", "excess over the pure ends, per 4 x (1 - x)"))


def state_figure(region_name: str, route: str, cas: Sequence[str], names: Sequence[str],
                 x: Sequence[float], dense: bool = True) -> Figure:
    """The table map's figure of a state in a region, on a density route ("ref", "pr", "cp"),
    at mole fractions x: one component's own (`component_figure`); for a mixture, its
    components' figures weighted by their mole fractions, and on the dense rule (`dense`) with
    a monatomic gas present the measured loss of its pairs (`monatomic_pair_loss`) times 4 x (1 - x)
    of the monatomic fraction x: a trace of a component moves the figure by no more than its
    fraction times a difference; the temperatures of the largest component's."""
    path = "liquid" if region_name.startswith("liquid") else "gas"
    present = [(xi, component_figure(c, n, path, route, region_name)) for c, n, xi in zip(cas, names, x) if xi > 0.0]
    if len(present) == 1:
        return present[0][1]
    loss = 0.0, 0.0
    if path == "gas" and dense:
        monatomic = sum(xi for n, xi in zip(names, x) if xi > 0.0 and _is_monatomic(n)) / sum(xi for xi, _ in present)
        pairs = monatomic_pair_loss()
        if pairs is not None and 0.0 < monatomic < 1.0:
            weight = 4.0 * monatomic * (1.0 - monatomic)
            loss = weight * pairs.bias, weight * pairs.mean_abs
    total = 0.0
    bias = mean_abs = p90 = density_bias = density_mean_abs = 0.0
    for xi, found in present:
        total += xi
        bias += xi * found.bias
        mean_abs += xi * found.mean_abs
        p90 += xi * found.p90_abs
        density_bias += xi * found.density_bias
        density_mean_abs += xi * found.density_mean_abs
    largest = max(present, key=lambda pair: pair[0])[1]
    with_loss = "" if abs(loss[1]) < 0.5 else \
        f"; with the dense rule's measured loss in pairs with a monatomic gas, {loss[1]:.1f} % (benzene-argon)"
    label = "the components' own or class figures weighted by mole fraction" \
            f" ({path}, {ROUTE_NAMES[route]}, {region_name}{with_loss})"
    # To 0.01 %, as the map's own figures are: a trace moves the figure by its fraction times a difference.
    return Figure(label, largest.states, round(bias / total + loss[0], 2), round(mean_abs / total + loss[1], 2),
                  largest.T_range, round(p90 / total + loss[1], 2), "mixture", round(density_bias / total, 2),
                  round(density_mean_abs / total, 2))


def route_of(given: bool, peng_robinson: bool) -> str:
    """The map's density route of a state: "ref" for a density given, "pr" for Peng-Robinson's
    from a pressure, "cp" for CoolProp's."""
    return "ref" if given else "pr" if peng_robinson else "cp"
