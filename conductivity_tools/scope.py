"""How far to trust a number: the accuracy map's figures for a region and a class of fluid, and
the components the method is not for. The region of a state is one of its facts (`state`);
`words` writes what a call owes.

The figures are the accuracy map's (docs/accuracy), copied into accuracy_figures.csv beside this
file by ``python -m validation.scope_figures``: deviation = library / reference - 1, in per cent,
against CoolProp's reference conductivities for pure fluids and against measurements for the
mixtures.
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


@cache
def _class_of() -> dict[str, str]:
    import csv

    classes = {}
    with open(FIGURES, newline="") as source:
        for row in csv.DictReader(line for line in source if not line.startswith("#")):
            if row["kind"] == "fluid" and row["class"]:
                for key in (row["fluid"], row["fluid"].lower(), row["CAS"]):
                    classes[key] = row["class"]
    return classes


def _map_key(cas: str, name: str) -> Optional[str]:
    """The key under which the map knows a component: its CAS number or CoolProp name."""
    figures = _figures()
    for key in (cas, name, name.lower(), cas.lower()):
        if any(("fluid", key, path, "all") in figures for path in ("gas", "liquid")):
            return key
    return None


def figure(region_name: str, cas: Sequence[str], names: Sequence[str], x: Sequence[float]) -> Optional[Figure]:
    """The map's figures for a region and the present components: the fluid's own for one
    component the map holds, else those of the class all present components share, else those
    of all fluids in scope."""
    figures = _figures()
    path, map_region = ("liquid", region_name.split(", ")[1]) if region_name.startswith("liquid") \
        else ("gas", region_name)
    keys = [_map_key(c, n) for c, n, xi in zip(cas, names, x) if xi > 0.0]
    if len(keys) == 1 and keys[0] is not None:
        own = figures.get(("fluid", keys[0], path, map_region))
        if own is not None:
            return own
    classes = {_class_of().get(key or "") for key in keys}
    if path == "gas" and len(classes) == 1 and None not in classes and "" not in classes:
        found = figures.get(("class", classes.pop(), "gas", map_region))
        if found is not None:
            return found
    return figures.get(("all", "", path, map_region))


def not_for(cas: str, name: str) -> Optional[str]:
    """Why the method is not for a component ("quantum", "polar"), or None."""
    mark = getattr(_table, "not_for", None)
    if mark is not None:
        try:
            found = mark(name)
        except KeyError:
            found = None
        if found:
            return found
    return NOT_FOR.get(cas)


def own_figure(cas: str, name: str, path: str) -> Optional[Figure]:
    """The map's figures over all regions of a path ("gas" or "liquid") for the component
    itself, or None where the map does not hold it."""
    key = _map_key(cas, name)
    return _figures().get(("fluid", key, path, "all")) if key else None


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


@cache
def _refusals() -> dict[tuple[str, str], Refusal]:
    import csv

    found = {}
    with open(REFUSALS, newline="") as source:
        for row in csv.DictReader(source):
            refusal = Refusal(row["fluid"], row["path"], float(row["T_from_K"] or 0.0), int(row["n"]),
                              (float(row["ratio_min"]), float(row["ratio_max"])), float(row["bias_pct"]),
                              (float(row["T_min_K"]), float(row["T_max_K"])))
            for key in (row["CAS"], row["fluid"], row["fluid"].lower()):
                found[(key, row["path"])] = refusal
    return found


def refusal(cas: str, name: str, path: str) -> Optional[Refusal]:
    """The map's refusal of a component on a path ("liquid" or "gas"), or None."""
    refusals = _refusals()
    for key in (cas, name, name.lower()):
        found = refusals.get((key, path))
        if found is not None:
            return found
    return None
