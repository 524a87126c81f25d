"""How far to trust a number: the accuracy maps' figures for a state, the components the
method is not for, and where the method is refused. The region of a state is one of its facts
(`state`); `words` writes what a call owes.

The figures of a state are the map of the table's fluids (docs/accuracy/table_map.md), copied
into table_figures.csv beside this file by ``python -m validation.table_map``: per fluid, class
and all mapped fluids, path, density route and region, deviation = library / the map's
reference - 1 (CoolProp's dedicated correlation or the VDI Heat Atlas fit), in per cent. The
measured mixtures' figures are the older map's (accuracy_figures.csv, by
``python -m validation.scope_figures``). An isotopologue the map does
not measure takes its parent's figures, refusals and marks (`isotopes`), at the same reduced
temperature.
"""
from __future__ import annotations

import os

from . import _kernels
from . import components as _table
from . import isotopes, routes
from .constants import R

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
    monatomic_loss: float = 0.0
    """Of a mixture on the dense rule: the part of `mean_abs` that is the loss of its pairs with a
    monatomic gas (`monatomic_loss`), per cent."""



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


def _own_not_for(cas: str, name: str) -> Optional[str]:
    row_name = _table.find(name)  # a component of the caller's own is no row: no close-match search
    found = _table.not_for(row_name) if row_name is not None else None
    return found or NOT_FOR.get(cas)


def not_for(cas: str, name: str) -> Optional[str]:
    """Why the method is not for a component ("quantum", "polar"), or None: its own mark, else
    its parent's, for an isotopologue (`isotopes`)."""
    found = _own_not_for(cas, name)
    parent = isotopes.parent(cas, name) if found is None else None
    return _own_not_for(parent.CAS, parent.name) if parent is not None else found


def _measured(cas: str, name: str, path: str) -> bool:
    """Whether the table map measures a component itself on a path ("gas" or "liquid"): its own
    figures there, or its own refusals (of states the map measured and found off)."""
    figures = _table_figures()[0]
    return (any(("fluid", key, path, "pr", "all") in figures for key in (cas, name, name.lower()))
            or bool(_own_refusals(cas, name, path)))


def _inherited(cas: str, name: str, path: str) -> Optional[tuple[isotopes.Parent, float]]:
    """The parent a component takes its figures and refusals from on a path, and the ratio of
    their critical temperatures (the component's over the parent's; 1 where one is unknown):
    an isotopologue the map does not measure there itself, else None."""
    parent = isotopes.parent(cas, name)
    if parent is None or _measured(cas, name, path):
        return None
    own, of_parent = isotopes.critical_temperature(cas, name), isotopes.critical_temperature(parent.CAS, parent.name)
    return parent, (own / of_parent if own and of_parent else 1.0)


def own_figure(cas: str, name: str, path: str) -> Optional[Figure]:
    """The table map's figures over all regions of a path ("gas" or "liquid") for the component
    at the reference density: its own, else its class's (`component_figure`)."""
    return component_figure(cas, name, path, routes.GIVEN.map_key, "all")


# The map's measured mixture of a monatomic gas, and its polyatomic partner.
MONATOMIC_SYSTEM = "benzene-argon"
MEASURED_MONATOMIC_PARTNER = "benzene"


def monatomic_figures() -> tuple[Optional[Figure], Optional[Figure]]:
    """The map's measured mixture of a monatomic gas (benzene-argon at about 1 atm) on the dense
    rule and on the low-pressure rule."""
    figures = _figures()
    return (figures.get(("mixture", MONATOMIC_SYSTEM, "gas", "about 1 atm")),
            figures.get(("mixture", MONATOMIC_SYSTEM, "dilute gas", "about 1 atm")))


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
    references: tuple[str, ...] = ("CoolProp",)
    """The map's references behind it: "CoolProp" (its dedicated correlations), "VDI PPDS" (the
    VDI Heat Atlas fits of measurements)."""
    inherited: bool = False
    """The map's refusal of the component's parent (`isotopes`), from the same reduced
    temperature: `T_from` is the parent's times the ratio of their critical temperatures."""


@cache
def _refusals() -> dict[tuple[str, str], list[Refusal]]:
    import csv

    found: dict[tuple[str, str], list[Refusal]] = {}
    with open(REFUSALS, newline="") as source:
        for row in csv.DictReader(source):
            refusal = Refusal(row["fluid"], row["path"], float(row["T_from_K"] or 0.0), int(row["n"]),
                              (float(row["ratio_min"]), float(row["ratio_max"])), float(row["bias_pct"]),
                              (float(row["T_min_K"]), float(row["T_max_K"])), row["region"],
                              tuple(row["reference"].split(";")))
            for key in {row["CAS"], row["fluid"], row["fluid"].lower()}:
                found.setdefault((key, row["path"]), []).append(refusal)
    return found


def _own_refusals(cas: str, name: str, path: str) -> list[Refusal]:
    table = _refusals()
    for key in (cas, name, name.lower()):
        found = table.get((key, path))
        if found is not None:
            return list(found)
    return []


def refusals(cas: str, name: str, path: str) -> list[Refusal]:
    """The map's refusals of a component on a path ("liquid" or "gas"), in the file's order: its
    own, else for an isotopologue the map does not measure there its parent's, from the same
    reduced temperature (`Refusal.inherited`)."""
    heir = _inherited(cas, name, path)
    if heir is None:
        return _own_refusals(cas, name, path)
    parent, ratio = heir
    return [found._replace(T_from=found.T_from * ratio, inherited=True)
            for found in _own_refusals(parent.CAS, parent.name, path)]


def refusal(cas: str, name: str, path: str) -> Optional[Refusal]:
    """The map's refusal of a component as a liquid, or as a gas from a temperature up, or None."""
    return next((found for found in refusals(cas, name, path) if not found.region), None)


def refusal_at(cas: str, name: str, path: str, T: float, region: str) -> Optional[Refusal]:
    """The map's refusal that holds for a component at T (K) in a region on a path, or None."""
    for found in refusals(cas, name, path):
        if found.region == region or (not found.region and (path == "liquid" or T >= found.T_from)):
            return found
    return None


# The component whose measured mixtures set the refused fraction of a mixture (limits.REFUSED_FRACTION):
# the map's helium pairs at 300 K and 1 atm (docs/accuracy/table_mixtures.csv), by CAS number and name.
FRACTION_MEASURED_WITH = ("7440-59-7", "helium")


def fraction_measured_with(cas: str, name: str) -> Optional[str]:
    """The map's name of the component whose measured mixtures set the refused fraction, where a
    component is it, or with the component named where it is an isotopologue of it (`isotopes`);
    else None."""
    measured_cas, measured = FRACTION_MEASURED_WITH
    if cas == measured_cas or name.lower() == measured:
        return measured
    parent = isotopes.parent(cas, name)
    return f"{measured} ({name}'s parent)" if parent is not None and parent.CAS == measured_cas else None


def refused_gas_regions(cas: str, name: str, codes: dict[str, int]) -> int:
    """The regions in which the map refuses a component as a gas: the sum of 1 << code over
    their codes (`codes`: region name to code)."""
    return sum(1 << codes[found.region] for found in refusals(cas, name, "gas") if found.region)


TABLE_FIGURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "table_figures.csv")


@cache
def _table_figures() -> tuple[dict[tuple[str, str, str, str, str], Figure], dict[str, str]]:
    """The table map's figures by (kind, fluid or class, path, route, region), and the class of
    every component of the table by CAS number and name (table_figures.csv, made from the map
    by ``python -m validation.runtime_figures``)."""
    import csv

    figures: dict[tuple[str, str, str, str, str], Figure] = {}
    classes: dict[str, str] = {}
    signs: dict[tuple[str, str, str, str], set[bool]] = {}  # a class's fluids there: whether each reads high
    with open(TABLE_FIGURES, newline="") as source:
        for row in csv.DictReader(source):
            kind, name = row["kind"], row["name"]
            if kind == "member":
                for key in (row["CAS"], name, name.lower()):
                    classes.setdefault(key, row["class"])
                continue
            if kind == "fluid":
                bias = float(row["bias_pct"])  # 0: its references read it high and low, no sign known
                signs.setdefault((row["class"], row["path"], row["route"], row["region"]), set()).update(
                    (True, False) if bias == 0.0 else (bias > 0.0,))
            worst = f"; from its {row['fluids']} measured compounds there" if row["fluids"] else ""
            label = ({"fluid": f"{name}'s own figures", "class": f"the class {name}"}.get(kind, name)
                     + f" ({row['path']}, {routes.mapped(row['route']).map_label}, {row['region']}{worst})")
            figure = Figure(label, int(row["n"]), float(row["bias_pct"]), float(row["mean_abs_pct"]),
                            (float(row["T_min_K"]), float(row["T_max_K"])), float(row["p90_abs_pct"]), kind,
                            float(row["density_bias_pct"]), float(row["density_mean_abs_pct"]))
            keys = {name, name.lower(), row["CAS"]} - {""} if kind == "fluid" else {name}
            for key in keys:
                figures[(kind, key, row["path"], row["route"], row["region"])] = figure
    return _unsigned(figures, signs), classes


def _unsigned(figures: dict[tuple[str, str, str, str, str], Figure],
              signs: dict[tuple[str, str, str, str], set[bool]]) -> dict[tuple[str, str, str, str, str], Figure]:
    """The class figures whose mapped fluids read high and low in the region: told without a bias
    (0), since a fluid off the map may read either way. Their worst fluid's bias was told before,
    and its sign was another fluid's (R32's liquid: -21 to -23 %, told R123's +13 %)."""
    for key, figure in figures.items():
        kind, name, path, route, region = key
        if kind == "class" and len(signs.get((name, path, route, region), ())) > 1:
            figures[key] = figure._replace(bias=0.0, label=figure.label[:-1] + "; its fluids read high and low "
                                           "there: no bias told)")
    return figures


def component_figure(cas: str, name: str, path: str, route: str, region: str) -> Figure:
    """The table map's figure of one component at a region: its own where the map holds the
    fluid (in that region, else over all its states on the path), else for an isotopologue its
    parent's (`isotopes`), else its class's (the class's worst mapped fluid there: a fluid off
    the map may be any of the class), else that of every mapped fluid."""
    figures, classes = _table_figures()
    heir = _inherited(cas, name, path)
    if heir is not None:
        inherited = _parent_figure(heir, name, path, route, region)
        if inherited is not None:
            return inherited
        cas, name = heir[0].CAS, heir[0].name  # the parent's class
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


def _parent_figure(heir: tuple[isotopes.Parent, float], name: str, path: str, route: str,
                   region: str) -> Optional[Figure]:
    """An isotopologue's figure from its parent's own (in the region, else over the path), its
    temperatures at the same reduced temperature (times the ratio of critical temperatures)."""
    (parent, ratio), figures = heir, _table_figures()[0]
    for where in (region, "all"):
        found = figures.get(("fluid", parent.CAS, path, route, where))
        if found is not None:
            label = found.label.replace(f"{parent.name}'s own figures",
                                        f"{parent.name}'s own figures, for its isotopologue {name}", 1)
            span = found.T_range and (found.T_range[0] * ratio, found.T_range[1] * ratio)
            return found._replace(label=label, T_range=span)
    return None


def _is_monatomic(name: str) -> bool:
    row_name = _table.find(name)  # None for a component of the caller's own, not in the table
    return row_name is not None and _table.is_monatomic(row_name)


def monatomic_pair_loss() -> Optional[Figure]:
    """The dense rule's measured loss in a mixture with a monatomic gas, per 4 x (1 - x) of the
    monatomic fraction x: benzene-argon's deviation beyond its pure ends' (validation.scope_figures)."""
    return _figures().get(("mixture", "monatomic pairs", "gas", "excess over the pure ends, per 4 x (1 - x)"))


# The dense rule's split of a component's dilute conductivity (Ely and Hanley's modified Eucken):
# internal part 1.32 eta (Cv - 1.5 R) / M, translational part 1994 eta M0 / M, M0 = 0.01604 kg/mol
# (methane, the reference fluid): the model's own constants (src/model/constants.h).
EUCKEN_FACTOR: float = _kernels.EUCKEN_FACTOR  # -
# J/(mol K): the translational factor, W/(m K) per Pa s, times M0
TRANSLATIONAL_PER_M0: float = _kernels.TRANSLATIONAL_FACTOR * _kernels.REFERENCE_MOLAR_MASS


def internal_share(name: str) -> Optional[float]:
    """The share of a component's dilute conductivity that is its internal-energy part on the
    dense rule, at the table's Cv (near 300 K): 0 for a monatomic gas, 0.26 for nitrogen, 0.72
    for benzene; None for a component the table lacks."""
    try:
        Cv = _table.COMPONENTS[_table.table_name(name)][6]  # J/(mol K)
    except KeyError:
        return None
    internal = EUCKEN_FACTOR * max(Cv - 1.5 * R, 0.0)
    return internal / (internal + TRANSLATIONAL_PER_M0)


def monatomic_loss(names: Sequence[str], x: Sequence[float]) -> float:
    """Per cent: what the dense rule loses in a mixture with a monatomic gas. Its internal-energy
    part keeps no pair of a monatomic and a polyatomic component (the harmonic mean of the pair's
    internal parts is 0), a loss of about x_m sum_p x_p s_p at monatomic fraction x_m, polyatomic
    fractions x_p and their internal shares s_p (`internal_share`); scaled to the map's measured
    benzene-argon (`monatomic_pair_loss`, per 4 x (1 - x)). Nitrogen-argon 50/50 at 400 K and 1 bar:
    11.9 %, where the dense rule reads 11.0 % below the low-pressure rule; argon-krypton: 0."""
    pairs = monatomic_pair_loss()
    measured = internal_share(MEASURED_MONATOMIC_PARTNER)
    if pairs is None or not measured:
        return 0.0
    total = sum(xi for xi in x if xi > 0.0)
    monatomic = sum(xi for n, xi in zip(names, x) if xi > 0.0 and _is_monatomic(n)) / total
    held = 0.0  # sum_p x_p s_p over the polyatomic components, shares relative to the measured partner's
    for n, xi in zip(names, x):
        if xi > 0.0 and not _is_monatomic(n):
            share = internal_share(n)
            held += xi / total * (1.0 if share is None else share / measured)  # one the table lacks: as measured
    return 4.0 * monatomic * held * pairs.mean_abs


def state_figure(region_name: str, route: str, cas: Sequence[str], names: Sequence[str],
                 x: Sequence[float], dense: bool = True) -> Figure:
    """The table map's figure of a state in a region, on a density route (its map key, `routes`),
    at mole fractions x: one component's own (`component_figure`); for a mixture, its
    components' figures weighted by their mole fractions, and on the dense rule (`dense`) with
    a monatomic gas present the loss of its pairs (`monatomic_loss`): a trace of a component
    moves the figure by no more than its fraction times a difference; the temperatures of the
    largest component's."""
    path = "liquid" if region_name.startswith("liquid") else "gas"
    present = [(xi, component_figure(c, n, path, route, region_name)) for c, n, xi in zip(cas, names, x) if xi > 0.0]
    if len(present) == 1:
        return present[0][1]
    loss = 0.0, 0.0
    if path == "gas" and dense:
        pairs = monatomic_pair_loss()
        lost = monatomic_loss(names, x)
        if lost > 0.0 and pairs is not None:
            loss = lost * pairs.bias / pairs.mean_abs, lost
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
        (f"; with the dense rule's loss in pairs with a monatomic gas, {loss[1]:.1f} % (the polyatomic components' "
         "internal-energy share, scaled to the loss the map measures in its mixture of a monatomic gas)")
    label = "the components' own or class figures weighted by mole fraction" \
            f" ({path}, {routes.mapped(route).map_label}, {region_name}{with_loss})"
    # To 0.01 %, as the map's own figures are: a trace moves the figure by its fraction times a difference.
    return Figure(label, largest.states, round(bias / total + loss[0], 2), round(mean_abs / total + loss[1], 2),
                  largest.T_range, round(p90 / total + loss[1], 2), "mixture", round(density_bias / total, 2),
                  round(density_mean_abs / total, 2), round(loss[1], 2))
