"""Where the method holds, and how far to trust a number: the region of a state, the accuracy
map's figures for that region and class of fluid, and the words a call owes its user when a
component, a mixture or a state lies outside what the method is for.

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
# The map's regions of the gas path: reduced density rho / rho_c below 0.1 low, up to 1
# moderate, above 1 high; near-critical 0.97 <= T / Tc <= 1.03 and 0.7 <= rho / rho_c <= 1.5.
LOW_DENSITY_LIMIT = 0.1
NEAR_CRITICAL_T = (0.97, 1.03)
NEAR_CRITICAL_RHO = (0.7, 1.5)
LIQUID_TR_SPLIT = 0.8  # the map's liquid regions: T / Tc below and above 0.8
LIQUEFIED_GAS_TB = 273.15  # K: a component that boils below this on the liquid path is a liquefied gas
MONATOMIC_CV = 1.5  # Cv / R of a monatomic ideal gas
# States far outside what the method and the density route hold.
LOWEST_REDUCED_T = 0.2  # T / Tc: below the triple point of every common fluid
HIGHEST_REDUCED_T = 6.0  # T / Tc: twice the map's highest (3)
PENG_ROBINSON_PRESSURE_LIMIT = 1e8  # Pa (1000 bar): Peng-Robinson's densities are not held beyond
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

    def text(self) -> str:
        span = f" over {self.T_range[0]:.0f}-{self.T_range[1]:.0f} K" if self.T_range else ""
        return (f"the accuracy map reads {self.label} {self.mean_abs:.1f} % off on average{span} "
                f"(bias {self.bias:+.1f} %, {self.states} states)")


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


def region(T: float, rho: float, x: Sequence[float], Tc: Sequence[float], Vc: Sequence[float], phase: str) -> str:
    """The accuracy map's region of a state: "liquid, Tr<0.8" or "liquid, Tr>=0.8" on the liquid
    path; "near-critical", "low-density", "moderate-density" or "high-density" on the gas path,
    with the mixture's pseudo-critical T and molar volume by Kay's rule (mole-fraction means)."""
    Tc_mix, Vc_mix = 0.0, 0.0
    for xi, Tci, Vci in zip(x, Tc, Vc):
        Tc_mix += xi * Tci
        Vc_mix += xi * Vci
    reduced_T = T / Tc_mix
    if phase == "liquid":
        return "liquid, Tr<0.8" if reduced_T < LIQUID_TR_SPLIT else "liquid, Tr>=0.8"
    reduced_rho = rho * Vc_mix
    near_T = NEAR_CRITICAL_T[0] <= reduced_T <= NEAR_CRITICAL_T[1]
    if near_T and NEAR_CRITICAL_RHO[0] <= reduced_rho <= NEAR_CRITICAL_RHO[1]:
        return "near-critical"
    if reduced_rho < LOW_DENSITY_LIMIT:
        return "low-density"
    return "moderate-density" if reduced_rho <= 1.0 else "high-density"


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


class Notes(NamedTuple):
    """What a call owes its user: scope notes (`ScopeWarning`) and range notes (`RangeWarning`)."""

    scope: list[str]
    range: list[str]


def not_for_notes(present: Sequence[int], names: Sequence[str], cas: Sequence[str], phase: str) -> list[str]:
    """The scope notes of the present components (indices) the method is not for, in order."""
    found = []
    for i in present:
        reason = not_for(cas[i], names[i])
        if reason:
            key = _map_key(cas[i], names[i])
            own = _figures().get(("fluid", key, phase, "all")) if key else None
            found.append(f"the method is not for {names[i]} ({reason})" + (f": {own.text()}" if own else ""))
    return found


def liquefied_gas_notes(present: Sequence[int], names: Sequence[str], cas: Sequence[str],
                        Tb: Sequence[float]) -> list[str]:
    """On the liquid rule: the scope notes of the present components that boil below 273.15 K."""
    found = []
    for i in present:
        if Tb[i] < LIQUEFIED_GAS_TB:
            key = _map_key(cas[i], names[i])
            own = _figures().get(("fluid", key, "liquid", "all")) if key else None
            found.append(f"{names[i]} is a liquefied gas (boiling at {Tb[i]:.1f} K), which the liquid rule reads "
                         + (own.text().replace("the accuracy map reads ", "the accuracy map: ")
                            if own else "22-45 % high for methane, nitrogen, argon and propane on the map"))
    return found


def monatomic_note(monatomic: Sequence[str]) -> str:
    """On the dense rule: the scope note of a mixture with the named monatomic components."""
    dense = _figures().get(("mixture", "benzene-argon", "gas", "about 1 atm"))
    dilute = _figures().get(("mixture", "benzene-argon", "dilute gas", "about 1 atm"))
    return (f"a mixture with the monatomic {', '.join(monatomic)} reads far low on the dense rule, whose "
            "internal-energy part loses every pair with a monatomic gas"
            + (f" ({dense.text()}; the low-pressure rule: {dilute.mean_abs:.1f} % off)" if dense and dilute
               else "")
            + "; at low density give gas_rule='low-pressure' for the Wassiljewa-Mason-Saxena rule")


def notes(T: float, rho: float, x: Sequence[float], names: Sequence[str], cas: Sequence[str],
          Tc: Sequence[float], Vc: Sequence[float], Tb: Sequence[float], Cv: Sequence[float], phase: str,
          correlation: str, by_peng_robinson_pressure: Optional[float]) -> Notes:
    """The scope and range notes of one state (T in K, rho in mol/m3, Cv in J/(mol K) of each
    component); `by_peng_robinson_pressure` the pressure (Pa) when the density came from it."""
    present = [i for i, xi in enumerate(x) if xi > 0.0]
    scope = not_for_notes(present, names, cas, phase)
    state_region = region(T, rho, x, Tc, Vc, phase)
    if state_region == "near-critical":
        near = figure(state_region, cas, names, x)
        scope.append("the state is near the critical point, where the method has no critical enhancement"
                     + (f": {near.text()}" if near else ""))
    if phase == "liquid":
        scope += liquefied_gas_notes(present, names, cas, Tb)
    monatomic = [names[i] for i in present if abs(Cv[i] / 8.31446261815324 - MONATOMIC_CV) < 0.01]
    if correlation == "dense gas" and monatomic and len(present) > 1:
        scope.append(monatomic_note(monatomic))
    ranges: list[str] = []
    for i in present:
        if T < LOWEST_REDUCED_T * Tc[i]:
            ranges.append(f"T = {T!r} K is below {LOWEST_REDUCED_T} Tc of {names[i]} ({Tc[i]!r} K), below the triple "
                          "point of every common fluid: the method does not hold there")
        elif T > HIGHEST_REDUCED_T * Tc[i] and not not_for(cas[i], names[i]):
            ranges.append(f"T = {T!r} K is above {HIGHEST_REDUCED_T:g} Tc of {names[i]} ({Tc[i]!r} K), twice the "
                          "accuracy map's highest reduced temperature: the method is not held there")
    if by_peng_robinson_pressure is not None and by_peng_robinson_pressure > PENG_ROBINSON_PRESSURE_LIMIT:
        ranges.append(f"p = {by_peng_robinson_pressure!r} Pa is beyond {PENG_ROBINSON_PRESSURE_LIMIT:g} Pa, past what "
                      "Peng-Robinson's densities are good for")
    return Notes(scope, ranges)
