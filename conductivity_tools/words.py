"""Facts -> words: the warnings a state or a table owes its user, written here and nowhere else.

Every text the companion says about what a number is worth - the accuracy map's figure for a
component, a region or a mixture, a state far outside the method's range, a liquid above Tc, a
Peng-Robinson pressure past its range, the low-pressure rule away from low density - is made
here from the facts of the state (`state.Facts`, found by the compiled part) and the record's
names. A table's words are those of its states, each kind once, with a count and the first.

A new kind of warning is a function here and its row of `KINDS`, which one state and a table
both read; a new fact behind it is a line of `_src/facts_list.h` and its rule in
`_src/facts.cpp`, a new route a row of `routes`, a new limit a name in `limits`.
"""
from __future__ import annotations

import warnings

from . import limits, rules, scope
from .errors import CoercedWarning, PhaseWarning, RangeWarning, ScopeWarning, warn_each_time

# The unit slips of a failing state are worded with the checks of a state (inputs, which the
# rules read, so cannot read words); said here for the states the densities and Cp ranges refuse.
from .inputs import QUANTITY_WORDS, unit_slip
from .state import STATE, of_codes

TYPE_CHECKING = False  # typing stays unimported at run time (see _light)
if TYPE_CHECKING:
    from collections.abc import Sequence
    from typing import Any, NamedTuple, Optional

    from .state import Facts
else:
    from ._light import NamedTuple


_FAR_OUTSIDE = STATE["too_cold"] | STATE["too_hot"]


class Notes(NamedTuple):
    """What a call owes its user: scope notes (`ScopeWarning`) and range notes (`RangeWarning`)."""

    scope: list[str]
    range: list[str]


def sentence(note: str) -> str:
    """A note as a warning's text: a capital first letter and a full stop."""
    return note[0].upper() + note[1:] + "."


def warn(notes: Sequence[str], category: type, stacklevel: int, each_time: bool = False,
         worded: bool = False) -> None:
    """Each note as a warning of `category`, at the frame `stacklevel` up from the caller (as
    `warnings.warn` counts it there): as its `sentence`, or as it is where already `worded`; with
    `each_time`, shown at every call (`errors.warn_each_time`), else as the filters decide."""
    for note in notes:
        text = note if worded else sentence(note)
        if each_time:
            warn_each_time(text, category, stacklevel + 1)
        else:
            warnings.warn(text, category, stacklevel=stacklevel + 1)


def announce(stacklevel: int, phase: Sequence[str] = (), ranges: Sequence[str] = (), scope: Sequence[str] = (),
             table: bool = False, worded: bool = False, coerced: Sequence[str] = ()) -> None:
    """The warnings a call owes, each kind under its category, at the frame `stacklevel` up from
    the caller: phase notes (`PhaseWarning`), range notes (`RangeWarning`), scope notes
    (`ScopeWarning`), and a table's states given as NaN on request (`CoercedWarning`, already
    worded). For one state the phase and range notes are shown at every call and the scope
    notes as the filters decide; for a `table` every kind as the filters decide. `worded`: the
    notes are already sentences."""
    if phase:
        warn(phase, PhaseWarning, stacklevel + 1, not table, worded)
    if ranges:
        warn(ranges, RangeWarning, stacklevel + 1, not table, worded)
    if scope:
        warn(scope, ScopeWarning, stacklevel + 1, False, worded)
    if coerced:
        warn(coerced, CoercedWarning, stacklevel + 1, False, True)


def _other_phase(phase: str) -> str:
    return "liquid" if phase == "gas" else "gas"


def metastable_by_roots(phase: str, where: str, stable_rho: float) -> str:
    """The PhaseWarning's text of a Peng-Robinson density of a metastable `phase` at `where`
    (a place as `density` words it): the other root, of `stable_rho` (mol/m3), is stable."""
    return (f"the {phase} at {where} is metastable for Peng-Robinson: the stable phase there is the "
            f"{_other_phase(phase)} ({stable_rho:.6g} mol/m3)")


def metastable_by_saturation(phase: str, where: str, saturation: float) -> str:
    """The PhaseWarning's text of a CoolProp density of a metastable `phase` of a pure fluid,
    against its saturation pressure (Pa)."""
    return (f"the {phase} at {where} is metastable for CoolProp: the saturation pressure there is {saturation:.6g} "
            f"Pa, and the stable phase is the {_other_phase(phase)}")


def inside_envelope_note(where: str, found_by: str, phase: str) -> str:
    """The PhaseWarning's text of a state inside a mixture's two-phase envelope (`found_by`
    names the equation and the test), its density that of a metastable one-phase `phase`."""
    return (f"{where} lies inside the two-phase envelope of this mixture ({found_by}): it splits into gas and liquid "
            f"there, and the density is that of a metastable one-phase {phase}")


def figure_text(figure: scope.Figure) -> str:
    """The accuracy map's figures for a case, as a clause."""
    span = f" over {figure.T_range[0]:.0f}-{figure.T_range[1]:.0f} K" if figure.T_range else ""
    return (f"the accuracy map reads {figure.label} {figure.mean_abs:.1f} % off on average{span} "
            f"(bias {figure.bias:+.1f} %, {figure.states} states)")


def figures_for(figure: scope.Figure, T: float) -> str:
    """What a route's figures are for, and where the state's T lies outside the temperatures
    they were measured over, that it is unmeasured there."""
    low, high = figure.T_range or (T, T)
    if low <= T <= high:
        return figure.label
    return f"{figure.label}; unmeasured at this T (measured over {low:.0f}-{high:.0f} K)"


def not_for_notes(present: Sequence[int], names: Sequence[str], cas: Sequence[str],
                  figure: scope.Figure) -> list[str]:
    """The scope notes of the present components (indices) the method is not for, in order, with
    the state's figure (the one `path()` tells)."""
    found = []
    for i in present:
        reason = scope.not_for(cas[i], names[i])
        if reason:
            found.append(f"the method is not for {names[i]} ({reason}): {figure_text(figure)}")
    return found


def liquefied_gas_notes(liquefied: Sequence[int], names: Sequence[str], Tb: Sequence[float],
                        figure: scope.Figure) -> list[str]:
    """On the liquid rule: the scope notes of the present components that boil below the limit,
    with the state's figure (the one `path()` tells)."""
    return [f"{names[i]} is a liquefied gas (boiling at {Tb[i]:.1f} K), on which the liquid rule holds least well: "
            f"{figure_text(figure)}" for i in liquefied]


def monatomic_note(monatomic: Sequence[str], advise: bool = True, figure: Optional[scope.Figure] = None) -> str:
    """On the dense rule: the scope note of a mixture with the named monatomic components, with
    the state's figure (`scope.state_figure`, the one `path()` tells, its loss in pairs with a
    monatomic gas within it) where the state is known, and the advice of the low-pressure rule
    where it answers and is measured closer (`advise`)."""
    _, dilute = scope.monatomic_figures()
    told = f": {figure_text(figure)}" if figure is not None else ": the figure of each state carries the loss"
    return (f"a mixture with the monatomic {', '.join(monatomic)} reads low on the dense rule, whose "
            "internal-energy part loses every pair of a polyatomic component with a monatomic gas" + told
            + (f"; at low density give gas_rule='low-pressure' for the Wassiljewa-Mason-Saxena rule (the map reads "
               f"its measured mixture of a monatomic gas {dilute.mean_abs:.1f} % off on it)" if advise and dilute else
               "; at low density give gas_rule='low-pressure' for the Wassiljewa-Mason-Saxena rule" if advise
               else ""))


def monatomic_owed(facts: Facts, names: Sequence[str], correlation: Optional[str] = None) -> bool:
    """Whether a state's facts owe the monatomic note: the dense rule, a monatomic fraction that
    matters, and a polyatomic component present, whose pairs with it lose their internal part."""
    present = facts.which("present")
    return ((correlation or facts.correlation) == "dense gas" and bool(facts.flags & STATE["monatomic"])
            and len(present) > 1 and any(scope.internal_share(names[i]) != 0.0 for i in present))


def monatomic_state_note(facts: Facts, names: Sequence[str], cas: Sequence[str], route: str,
                         x: Optional[Sequence[float]] = None) -> list[str]:
    """The monatomic note a state owes (`monatomic_owed`), quoting its figure at fractions x (as
    `path()` tells it) where x is given; none where the loss at x is below half a point."""
    present = facts.which("present")
    figure = None
    if x is not None:
        figure = scope.state_figure(facts.region, route, cas, names, x, True)
        if figure.monatomic_loss < 0.5:
            return []
    # The low-pressure rule answers two components present; the map measures it closer for
    # benzene-argon, and farther for the helium pairs (a quantum gas), which it is not advised for.
    advise = len(present) == 2 and not any(scope.not_for(cas[i], names[i]) == "quantum" for i in present)
    return [monatomic_note([names[i] for i in facts.which("monatomic")], advise, figure)]


class Record(NamedTuple):
    """The record's constants a state's words quote: component names, CAS numbers, Tc (K), Tb (K), Vc (m3/mol)."""

    names: Sequence[str]
    cas: Sequence[str]
    Tc: Sequence[float]
    Tb: Sequence[float]
    Vc: Sequence[float]


class Place(NamedTuple):
    """Where a state is, as its words quote it: T (K), the Peng-Robinson pressure (Pa, or None),
    rho (mol/m3) and the fractions x, its phase key, and the map's density route (its map key, `routes`)."""

    T: float
    pressure: Optional[float]
    rho: float
    x: Sequence[float]
    key: int
    route: str
    reduced: Optional[float] = None
    """rho / rho_c where known (else by Kay's rule from x and the record's Vc)."""


def _present_weights(facts: Facts, n: int) -> list[float]:
    present = facts.which("present")
    return [1.0 if i in present else 0.0 for i in range(n)]


# -- each kind of note of a state: whether its facts owe it, and its words ----------------------
def _state_figure(facts: Facts, record: Record, place: Place) -> scope.Figure:
    """The map's figure of a state on its density route, the one `path()` tells: at the place's
    fractions where it has them, else at equal fractions of the present components (a state of
    one component, or words kept per facts)."""
    weights = list(place.x) if len(place.x) else _present_weights(facts, len(record.names))
    return scope.state_figure(facts.region, place.route, record.cas, record.names, weights,
                              facts.correlation == "dense gas")


def not_for_kind(facts: Facts, record: Record, place: Place) -> list[str]:
    if not facts.flags & STATE["not_for"]:
        return []
    return not_for_notes(facts.which("present"), record.names, record.cas, _state_figure(facts, record, place))


def near_critical_kind(facts: Facts, record: Record, place: Place, which: str = "the state is") -> list[str]:
    if facts.region != "near-critical":
        return []
    return [f"{which} near the critical point, where the method has no critical enhancement: "
            f"{figure_text(_state_figure(facts, record, place))}"]


def band_kind(facts: Facts, record: Record, place: Place, which: str = "the state is") -> list[str]:
    if facts.region != "near-critical band":
        return []
    return [f"{which} " + band_text(_state_figure(facts, record, place))]


def liquefied_gas_kind(facts: Facts, record: Record, place: Place) -> list[str]:
    liquefied = facts.which("boils_below_limit") if place.key == 1 else []
    if not liquefied:
        return []
    return liquefied_gas_notes(liquefied, record.names, record.Tb, _state_figure(facts, record, place))


def monatomic_kind(facts: Facts, record: Record, place: Place) -> list[str]:
    if not monatomic_owed(facts, record.names):
        return []
    return monatomic_state_note(facts, record.names, record.cas, place.route, place.x if len(place.x) else None)


def far_outside_kind(facts: Facts, record: Record, place: Place) -> list[str]:
    if not facts.flags & _FAR_OUTSIDE:
        return []
    names, Tc, T = record.names, record.Tc, place.T
    cold, hot, not_for = set(facts.which("too_cold")), set(facts.which("too_hot")), set(facts.which("not_for"))
    ranges = []
    for i in facts.which("present"):
        if i in cold:
            slip = unit_slip(T).strip().rstrip(".")
            ranges.append(f"T = {T!r} K is below {limits.LOWEST_REDUCED_T} Tc of {names[i]} ({Tc[i]!r} K), below "
                          "the triple point of every common fluid: the method does not hold there"
                          + (f"; {slip}" if slip else ""))
        elif i in hot and i not in not_for:
            ranges.append(f"T = {T!r} K is above {limits.HIGHEST_REDUCED_T:g} Tc of {names[i]} ({Tc[i]!r} K), "
                          "twice the accuracy map's highest reduced temperature: the method is not held there")
    return ranges


def pressure_limit_kind(facts: Facts, record: Record, place: Place) -> list[str]:
    if not facts.flags & STATE["above_pressure_limit"]:
        return []
    return [f"p = {place.pressure!r} Pa is beyond {limits.PENG_ROBINSON_PRESSURE_LIMIT:g} Pa, past what "
            "Peng-Robinson's densities are good for"]


def past_any_liquid_kind(facts: Facts, record: Record, place: Place, which: str = "the state is") -> list[str]:
    if not facts.flags & STATE["past_any_liquid"]:
        return []
    reduced = place.reduced if place.reduced is not None else rules.reduced_density(place.rho, place.x, record.Vc)
    return [past_any_liquid(place.rho, reduced, which)]


def liquid_above_Tc_kind(facts: Facts, record: Record, place: Place) -> list[str]:
    if place.key != 1:
        return []
    above = [f"{record.names[i]} ({record.Tc[i]!r} K)" for i in facts.which("above_Tc")]
    if not above:
        return []
    return [f"a liquid above the critical temperature of {', '.join(above)}: the liquid rule does not "
            "hold there (it gives NaN)"]


def low_pressure_rule_kind(facts: Facts, record: Record, place: Place) -> list[str]:
    if not (facts.flags & STATE["low_pressure_rule"] and place.key == 2 and facts.region != "low-density"):
        return []
    return [f"the low-pressure rule at a {facts.region} state: it holds for gases at low density"]


# The kinds of note in the order one state says them (scope notes, range notes, the rule's range
# notes): (short name, category, the state facts whose states may owe it, its words). A table
# says each kind once, counting the states whose facts owe it.
SCOPE_KINDS = (("not_for", "scope", STATE["not_for"], not_for_kind),
               ("near_critical", "scope", STATE["near_critical"], near_critical_kind),
               ("near_critical_band", "scope", STATE["near_critical_band"], band_kind),
               ("liquefied_gas", "scope", STATE["liquefied_gas"], liquefied_gas_kind),
               ("monatomic", "scope", STATE["monatomic"], monatomic_kind))
RANGE_KINDS = (("far_outside", "range", _FAR_OUTSIDE, far_outside_kind),
               ("above_pressure_limit", "range", STATE["above_pressure_limit"], pressure_limit_kind),
               ("past_any_liquid", "range", STATE["past_any_liquid"], past_any_liquid_kind))
RULE_KINDS = (("liquid_above_Tc", "range", STATE["liquid_above_Tc"], liquid_above_Tc_kind),
              ("low_pressure_rule", "range", STATE["low_pressure_rule"], low_pressure_rule_kind))
KINDS = SCOPE_KINDS + RANGE_KINDS + RULE_KINDS


def _of_kinds(kinds: Sequence[Any], facts: Facts, record: Record, place: Place) -> list[str]:
    return [note for _, _, flag, kind in kinds if facts.flags & flag for note in kind(facts, record, place)]


def scope_notes(facts: Facts, phase: str, names: Sequence[str], cas: Sequence[str], Tb: Sequence[float],
                correlation: Optional[str] = None, route: str = "ref",
                x: Optional[Sequence[float]] = None) -> list[str]:
    """The scope notes the facts of a state owe: what the method is not for, its region, and the
    map's figure for it on the density route taken (its map key, `routes`) at fractions x, the one
    `path()` tells. Without x, at equal fractions of the present components (a state of one
    component, whose notes depend on its facts and route alone; `x_dependent` says of which states
    they do not); `correlation` in place of the facts' own."""
    if correlation is not None:
        facts = facts._replace(correlation=correlation)
    record = Record(names, cas, [], Tb, [])
    place = Place(0.0, None, 0.0, tuple(x) if x is not None else (), 1 if phase == "liquid" else 2, route)
    return _of_kinds(SCOPE_KINDS, facts, record, place)


def x_dependent(facts: Facts, names: Sequence[str], phase: str) -> bool:
    """Whether the scope notes of a state quote a figure that depends on its fractions: a
    mixture's, where it owes a note with a figure."""
    return len(facts.which("present")) > 1 and bool(
        facts.flags & STATE["not_for"] or facts.region in ("near-critical", "near-critical band")
        or (phase == "liquid" and facts.which("boils_below_limit")) or monatomic_owed(facts, names))


# The keyword that gives a refused state's number anyway.
ACCEPT_POOR = "accept_poor"


_REGION_PLACES = {"near-critical": "near the critical point", "near-critical band": "in the near-critical band"}


_REFERENCES = {"CoolProp": "CoolProp's correlation", "VDI PPDS": "the VDI Heat Atlas fit of measurements"}


def refusal_clause(name: str, refusal: scope.Refusal) -> str:
    """The map's measured figure behind a component's refusal, as a clause."""
    place = _REGION_PLACES.get(refusal.region, refusal.region)
    where = ("as a liquid" if refusal.path == "liquid" else f"as a gas {place}" if refusal.region
             else f"as a gas from {refusal.T_from:.0f} K up")
    low, high = refusal.ratio_range
    reference = " and ".join(_REFERENCES.get(found, found) for found in refusal.references)
    if refusal.inherited:  # the parent's measurement, from the same reduced temperature
        return (f"{name} {where}, as for {refusal.fluid}, whose isotopologue it is, at the same reduced "
                f"temperature: {refusal.fluid} reads {low:.2g} to {high:.2g} times {reference} "
                f"(mean {refusal.bias:+.0f} %, {refusal.states} states over {refusal.T_range[0]:.0f}-"
                f"{refusal.T_range[1]:.0f} K)")
    return (f"{name} {where}: it reads {low:.2g} to {high:.2g} times {reference} "
            f"(mean {refusal.bias:+.0f} %, {refusal.states} states over {refusal.T_range[0]:.0f}-"
            f"{refusal.T_range[1]:.0f} K)")


def refusal_figures(facts: Facts, T: float, phase: str, names: Sequence[str], cas: Sequence[str],
                    x: Sequence[float]) -> str:
    """What the map measured at a refused state: each refused component's figure, and for a
    mixture the share those components make up."""
    refused = facts.which("refused")
    clauses = []
    for i in refused:
        found = scope.refusal_at(cas[i], names[i], phase, T, facts.region)
        if found is not None:
            clauses.append(refusal_clause(names[i], found))
    text = "the accuracy map measures the method off by more than a factor of two for " + "; ".join(clauses)
    if len(facts.which("present")) > 1:
        share = sum(x[i] for i in refused)
        who = (f"{names[refused[0]]} makes" if len(refused) == 1
               else f"{', '.join(names[i] for i in refused)} make")
        measured = {scope.fraction_measured_with(cas[i], names[i]) for i in refused} - {None}
        text += f"; {who} up {100.0 * share:.3g} % of the mixture"
        if phase == "gas" and measured:  # the measured mixtures behind the fraction, where the mixture holds them
            text += (f", and the map's measured mixtures of {100.0 * limits.REFUSED_FRACTION:g} % "
                     f"{', '.join(sorted(measured))} or more read below half the reference")
        else:
            text += f", and a mixture is refused where such components make up {100.0 * limits.REFUSED_FRACTION:g} % or more"
    return text


def refused(facts: Facts, T: float, phase: str, names: Sequence[str], cas: Sequence[str],
            x: Sequence[float]) -> str:
    """The message of a `RefusedError` at a state."""
    return sentence(refusal_figures(facts, T, phase, names, cas, x)
                    + f": the companion refuses the state; give {ACCEPT_POOR}=True (on the command line "
                    "--accept-poor) for the number anyway")


def refused_note(facts: Facts, T: float, phase: str, names: Sequence[str], cas: Sequence[str],
                 x: Sequence[float]) -> str:
    """The scope note of a refused state whose number was asked for anyway."""
    return f"the number is given as asked ({ACCEPT_POOR}=True), but {refusal_figures(facts, T, phase, names, cas, x)}"


def refused_in_table(count: int, size: int, where: str, message: str, asked: bool) -> str:
    """The message of a table's `RefusedError`, or with the number asked for its scope note: how
    many of its states, and the first of them (`where`) with the words of one state."""
    if asked:
        return (f"{count} of {size} states are given as asked ({ACCEPT_POOR}=True), though at the first, {where}, "
                f"{message}")
    return f"{count} of {size} states are refused; the first of them, at {where}: {message}"


def Cp_range_notes(names: Sequence[str], Cp_range: Sequence[Optional[tuple[float, float]]], T_low: float,
                   T_high: float, extrapolate: bool) -> list[str]:
    """Temperatures T_low to T_high (K) against each component's Cp range: a ValueError naming
    the components and their ranges, or with `extrapolate` the RangeWarning's text."""
    outside = [(name, span) for name, span in zip(names, Cp_range)
               if span is not None and (T_low < span[0] or T_high > span[1])]
    if not outside:
        return []
    which = ", ".join(f"{name} ({low!r} to {high!r} K)" for name, (low, high) in outside)
    where = f"T = {T_low!r} K" if T_low == T_high else f"T from {T_low!r} to {T_high!r} K"
    if not extrapolate:
        raise ValueError(f"{where} is outside the range over which the ideal-gas Cp holds, for {which}; Cp is not "
                         "extrapolated. Give temperatures inside it, take Cp(T) from a source that reaches further "
                         "(Mixture.from_coolprop), or build the mixture with extrapolate_Cp=True."
                         + (unit_slip(T_low) if T_low == T_high else ""))
    return [f"{where} is outside the range over which the ideal-gas Cp holds, for {which}: Cp is extrapolated"]


def no_published_Cp(name: str) -> str:
    """The error of a gas state with a component whose table row has no published ideal-gas Cp."""
    return (f"the component table has no published ideal-gas heat capacity for {name}, and a gas state needs one "
            "(a liquid does not: its rule takes no Cp). Give Cp(T) yourself: build the record with "
            "Mixture(names=..., Tc=..., Vc=..., Zc=..., omega=..., M=..., Tb=..., Cp=[...]), one function of T in K "
            "giving J/(mol K) per component (conductivity_tools.components.constants gives the table's constants), "
            "with Cp_range=[(Tmin, Tmax), ...] where it holds; or take the compound from another source "
            "(Mixture.from_chemicals, Mixture.from_coolprop; on the command line --source chemicals or "
            "--source coolprop).")


def past_any_liquid(rho: float, reduced: float, which: str = "the state is") -> str:
    """The range note of a state on the dense-gas rule denser than any liquid: rho (mol/m3) and
    its reduced density; `which` names the states (the first of them gives rho)."""
    first = "" if which == "the state is" else ", the first of them,"
    return (f"{which} denser than any liquid (rho = {rho!r} mol/m3{first} is {reduced:.3g} times the critical "
            f"density; liquids reach about 3.3, and the dense-gas rule is not held past "
            f"{limits.HIGHEST_REDUCED_DENSITY:g}): the number is far outside the method's range")


def range_notes(facts: Facts, T: float, names: Sequence[str], Tc: Sequence[float],
                pressure: Optional[float], density: tuple[float, float] = (0.0, 0.0)) -> list[str]:
    """The range notes the facts of a state at T (K) owe: far outside the method's range, past
    Peng-Robinson's (the pressure in Pa where the density came from it), or denser than any
    liquid (`density`: rho in mol/m3 and rho / rho_c)."""
    return _of_kinds(RANGE_KINDS, facts, Record(names, [], Tc, [], []),
                     Place(T, pressure, density[0], (), 2, "ref", density[1]))


def notes(facts: Facts, T: float, phase: str, names: Sequence[str], cas: Sequence[str], Tc: Sequence[float],
          Tb: Sequence[float], pressure: Optional[float], correlation: Optional[str] = None,
          density: tuple[float, float] = (0.0, 0.0), route: str = "ref") -> Notes:
    """The scope and range notes the facts of a state at T (K) owe (`scope_notes`, `range_notes`)."""
    return Notes(scope_notes(facts, phase, names, cas, Tb, correlation, route),
                 range_notes(facts, T, names, Tc, pressure, density))


def rule_notes(facts: Facts, key: int, names: Sequence[str], Tc: Sequence[float]) -> list[str]:
    """The range notes of the rule chosen at a state: a liquid above a component's Tc, the
    low-pressure rule away from low density."""
    return _of_kinds(RULE_KINDS, facts, Record(names, [], Tc, [], []), Place(0.0, None, 0.0, (), key, "ref"))


class StateWords:
    """The words of the states of one record (component names, CAS numbers, Tc in K, Tb in K, Vc
    in m3/mol): `notes` then `rule_notes`, with what depends on the facts alone (all but the T, p
    and rho quoted in range notes) kept per facts seen."""

    KEPT = 256  # sets of facts kept (then the record starts afresh)

    def __init__(self, names: Sequence[str], cas: Sequence[str], Tc: Sequence[float], Tb: Sequence[float],
                 Vc: Sequence[float]) -> None:
        self._names, self._cas, self._Tc, self._Tb, self._Vc = names, cas, Tc, Tb, Vc
        self._kept: dict[tuple[Facts, int, str], tuple[list[str], list[str], bool]] = {}
        self._sentences: dict[tuple[Any, ...], Any] = {}  # by codes, key, route (and fractions)

    def notes(self, facts: Facts, T: float, key: int, pressure: Optional[float], rho: float,
              x: Sequence[float], route: str = "ref") -> Notes:
        """The notes a state at T (K), rho (mol/m3), fractions x with these facts owes (`pressure`
        in Pa where the density came from Peng-Robinson at it), its figures on the density route
        taken (its map key, `routes`)."""
        found, rule, ranged = self._of(facts, key, route)
        phase = "liquid" if key == 1 else "gas"
        if x_dependent(facts, self._names, phase):  # their figure is the state's, at x
            found = scope_notes(facts, phase, self._names, self._cas, self._Tb, None, route, x)
        if not ranged:
            return Notes(list(found), rule)
        past = facts.flags & STATE["past_any_liquid"]
        density = (rho, rules.reduced_density(rho, x, self._Vc)) if past else (0.0, 0.0)
        return Notes(list(found), range_notes(facts, T, self._names, self._Tc, pressure, density) + rule)

    def scope_only(self, codes: tuple[int, int, int, bytes], key: int, route: str,
                   x: Optional[Sequence[float]] = None) -> Optional[tuple[str, ...]]:
        """The ScopeWarning texts of a state whose notes are all scope notes, by the compiled
        call's codes of its facts (flags, region, correlation, component facts) and, where its
        notes quote a figure at its fractions (`x_dependent`), its fractions x; None where the
        state owes another kind of note, or such a note without x."""
        found = self._sentences.get((codes, key, route), self)
        if found is self:
            if len(self._sentences) >= self.KEPT:
                self._sentences.clear()
            facts = of_codes(*codes)
            scope_found, rule, ranged = self._of(facts, key, route)
            found = self._sentences[(codes, key, route)] = (
                None if rule or ranged else "x" if x_dependent(facts, self._names, "liquid" if key == 1 else "gas")
                else tuple(sentence(note) for note in scope_found))
        if found == "x":  # the notes at these fractions
            if x is None:
                return None
            # Kept by the fractions as given: numbers equal as floats are equal keys, so that
            # they are made floats only where the notes are made.
            given = tuple(x)
            found = self._sentences.get((codes, key, route, given), self)
            if found is self:
                if len(self._sentences) >= self.KEPT:
                    self._sentences.clear()
                fractions = tuple(map(float, x))
                notes = scope_notes(of_codes(*codes), "liquid" if key == 1 else "gas", self._names, self._cas,
                                    self._Tb, None, route, fractions)
                found = self._sentences[(codes, key, route, given)] = tuple(sentence(note) for note in notes)
        return found  # type: ignore[return-value]

    def _of(self, facts: Facts, key: int, route: str) -> tuple[list[str], list[str], bool]:
        kept = self._kept.get((facts, key, route))
        if kept is None:
            if len(self._kept) >= self.KEPT:
                self._kept.clear()
            names, Tc = self._names, self._Tc
            found = scope_notes(facts, "liquid" if key == 1 else "gas", names, self._cas, self._Tb, None, route)
            # Whether range notes are owed depends on the facts alone; only their texts quote T and p.
            kept = self._kept[(facts, key, route)] = (found, rule_notes(facts, key, names, Tc),
                                               bool(range_notes(facts, 0.0, names, Tc, None)))
        return kept


def phase_count(count: int, size: int, first: str) -> str:
    """A table's note of a kind its states owe: how many of its states, and the first of them's note."""
    return f"{count} of {size} states: {first[0].upper() + first[1:]} (the first of them)"


def band_note(cas: Sequence[str], names: Sequence[str], present: Sequence[float], route: str) -> str:
    """The near-critical band's note, after "the state is" or "N of M states are", with the
    map's figure on the density route taken."""
    return band_text(scope.state_figure("near-critical band", route, cas, names, present))


def band_text(band: scope.Figure) -> str:
    """The near-critical band's note with its figure, after "the state is" or "N of M states are"."""
    return (f"in the near-critical band ({limits.NEAR_CRITICAL_BAND_T[0]:g} to {limits.NEAR_CRITICAL_BAND_T[1]:g} Tc "
            f"from {limits.NEAR_CRITICAL_BAND_RHO:g} of the critical density up), where the method has no critical "
            f"enhancement: {figure_text(band)}")


# The kinds whose table note counts the states in its own words ("N of M states are ..."): the
# note of the first of them otherwise follows the count (`phase_count`).
_COUNTED_IN_WORDS = {"near_critical", "near_critical_band", "past_any_liquid"}
# The kinds whose words depend on a state's facts alone (none quotes its T, p or rho): a table
# says each of their texts that some state's call says (a component the method is not for in
# some states, another in others), counting the states that say it. A table says the other
# kinds once, in the words of the first state that owes them.
COUNTED_BY_TEXT = frozenset({"not_for", "near_critical", "near_critical_band", "liquefied_gas", "monatomic",
                             "liquid_above_Tc", "low_pressure_rule"})


def table_notes(said: Any, size: int, record: Record, place_of: Any) -> Notes:
    """What a table of `size` states owes, each kind of note of `KINDS` once: the note of the
    first state that owes it, with how many do (`said`: the table's `table_loop.Said`;
    `place_of(first)` the place of a first state)."""
    found = Notes([], [])
    for name, category, _, kind in KINDS:
        if not said.counts.get(name):
            continue
        if name in COUNTED_BY_TEXT:  # each text, in the order of the first state that says it
            each = sorted(((first.index, text, count, first) for (of, text), (count, first) in said.texts.items()
                           if of == name), key=lambda found_text: found_text[0])
        else:
            each = [(0, None, said.counts[name], said.first[name])]
        for _, text, count, first in each:
            facts, place = first.facts(), place_of(first)
            if name in _COUNTED_IN_WORDS:
                texts = kind(facts, record, place, f"{count} of {size} states are")
            elif text:  # the same words for each of them
                texts = [f"{count} of {size} states: {text[0].upper() + text[1:]}"]
            else:
                texts = [phase_count(count, size, note) for note in kind(facts, record, place)]
            (found.scope if category == "scope" else found.range).extend(texts)
    return found


# -- numbers and units as written ------------------------------------------------------------------
def number_hint(text: str) -> str:
    """What a text refused as a number holds that only looks like one: other scripts' digits or
    digit grouping ("" for none), as a clause to follow the refusal."""
    found = []
    if not text.isascii():
        found.append("digits 0-9 only: other scripts' digits and full-width forms are not read")
    if "_" in text:
        found.append("no _ between digits")
    return f" ({'; '.join(found)})" if found else ""


def plain_pressure_note(option: str, p: float) -> str:
    """The command line's note of a pressure typed without a unit, so read in Pa, that would be
    an ordinary one in bar: `p` the lowest (Pa)."""
    from .units import to_si

    return (f"{option} {p!r} is read in Pa, a near vacuum; if bar was meant, give {option} '{p!r} bar' "
            f"({to_si('p', 'bar', p):g} Pa); write '{p!r} Pa' to say Pa")


def unit_refused(refused: Any) -> str:
    """The error of a unit not taken for a quantity (`units.UnitRefused`: of another quantity,
    one refused as it is, or unknown), with the units that are taken."""
    from .units import SHOWN_UNITS

    kind, unit, other_kind, refused_as = refused.kind, refused.unit, refused.other_kind, refused.refused_as
    taken = SHOWN_UNITS[kind]
    what = QUANTITY_WORDS[kind]
    if other_kind is not None:
        why = f"{unit!r} is a unit of {QUANTITY_WORDS[other_kind]}, not of {what}"
    elif refused_as == "gauge":
        why = (f"{unit!r} is a gauge pressure; give the absolute pressure (gauge plus the atmosphere's, e.g. bara or "
               "psia)")
    elif refused_as == "mass density":
        why = f"{unit!r} is a mass density; give the molar density (mass density / the mixture's molar mass)"
    else:
        why = f"{unit!r} is not a unit of {what} the companion reads"
    return f"{why}; the {what} units taken: {', '.join(taken)}"


# -- named blends ----------------------------------------------------------------------------------
def blend_described(name: str, parts: Sequence[str], fractions: Sequence[float], basis: str, source: str,
                    command_line: bool = False) -> str:
    """What a blend is made of: its components and nominal shares (`basis` "mass" or "mole"),
    and how to give it (in Python, or on the `command_line`)."""
    shares = "/".join(f"{100.0 * share:g}" for share in fractions)
    how = (f"give it as {name}=1 (its components at their shares)" if command_line else
           f"Mixture.from_blend({name!r}) gives its mixture and mole fractions")
    return f"{name} is a blend of {', '.join(parts)} ({shares} % by {basis}, {source}); {how}"


def not_one_component(name: str, described: str) -> str:
    """The error of a blend's name where one component is asked for."""
    return f"{name!r} is not one component: {described}."


def blend_component_missing(name: str, number: str, cas: str) -> str:
    """The error of a blend whose component (`number`, `cas`) the table lacks."""
    return f"the blend {name} holds {number} (CAS {cas}), which the component table lacks, so it cannot be built."


def with_close_blends(unknown: str, close: Sequence[str]) -> str:
    """The table's unknown-name message with the blends the name may have meant, after its close
    matches (before its pointers, which the command line words its own way)."""
    hint = f"; close blends: {', '.join(close)}"
    cut = min((unknown.find(". " + pointer) for pointer in _PYTHON_POINTERS if ". " + pointer in unknown),
              default=-1)
    return unknown + hint if cut < 0 else unknown[:cut] + hint + unknown[cut:]


def no_blend(name: str, known: Sequence[str]) -> str:
    return f"no blend {name!r}; the blends: {', '.join(known)}."


# -- the sources of a record -------------------------------------------------------------------------
def no_thermo_Cp(name: str, cas: str, table_row: Optional[str] = None) -> str:
    """The error of a compound chemicals knows but thermo has no ideal-gas Cp for; `table_row`
    the component table's row of it, if it holds one."""
    in_table = (f" The component table holds it as {table_row!r}: Mixture.from_names([{table_row!r}]) serves its "
                "liquid." if table_row else "")
    return (f"thermo has no ideal-gas Cp correlation for {name!r} (CAS {cas}), so Mixture.from_chemicals cannot "
            "build it; give its record with a Cp(T) of your own: conductivity_tools.sources.Record(name, Tc, Vc, "
            f"Zc, omega, M, Tb, Cp) in Mixture.from_records, beside components of the table or of chemicals.{in_table}")


# The pointers of the table's unknown-name message that are Python's, where the command line has its own.
_PYTHON_POINTERS = ("conductivity_tools.components.components(word)", "Mixture.from_chemicals")


def command_line_unknown(text: str) -> str:
    """The table's unknown-name message as the command line says it: its close matches, and the
    command line's own way to search the table and to reach compounds the table lacks."""
    cut = min((text.find(pointer) for pointer in _PYTHON_POINTERS if pointer in text), default=len(text))
    return (text[:cut].rstrip(" ;") + " --list WORD searches the table's names, synonyms, CAS numbers and formulas; "
            "--source chemicals (needs chemicals and thermo) reaches compounds the table lacks.")


# What each reason a state fails for is (`table_loop.REASONS`), as the coerced note names it.
_REASON_WORDS = {"range": "past the temperatures or pressures the companion takes",
                 "no_phase": "the phase asked for has no density",
                 "density_range": "the Peng-Robinson density cannot be computed",
                 "refused": "refused (the accuracy map measures the method off by more than a factor of two)",
                 "two_components": "more than two components present on a two-component rule",
                 "no_finite_value": "the rule has no finite value"}


def coerced_note(failed: dict[str, tuple[int, int, str]], size: int) -> str:
    """The one warning of a table whose failing states are NaN (errors="coerce"): how many, for
    each reason how many and the first of them with its error (`failed`: reason to (count, index,
    text))."""
    total = sum(count for count, _, _ in failed.values())
    parts = [f"{count} {_REASON_WORDS[reason]}; the first, {text}"
             for reason, (count, index, text) in sorted(failed.items(), key=lambda item: item[1][1])]
    return (f"{total} of {size} states failed and are given as NaN (errors='coerce'; the column 'reason' of "
            f"columns=True says why for each): " + " | ".join(parts))
