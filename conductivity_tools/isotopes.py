"""The parent of an isotope or isotopologue: the compound of the same molecule in its common
isotopes (helium-3 -> helium, deuterium -> hydrogen, heavy water -> water). The method is a
corresponding-states method: an isotopologue differs from its parent by its constants (Tc, M,
...), which it is given, so that where the accuracy map has not measured it, it takes its
parent's class, figures and refusals, at the same reduced temperature (`scope`).

A parent is found from the component table's formulas where they say so (D or T for hydrogen's
isotopes, a bracketed mass number as in [3He]) and one row of the table has the formula in the
common isotopes; `HAND` names the rest by CAS number: isotopologues whose parent formula fits
several isomers, and common ones outside the table (a record of the caller's own, or chemicals').
"""
from __future__ import annotations

from . import components as _table
from .spellings import formula_key

TYPE_CHECKING = False  # typing and functools stay unimported at run time (see _light)
if TYPE_CHECKING:
    from functools import cache
    from typing import NamedTuple, Optional
else:
    from ._light import NamedTuple, cache


class Parent(NamedTuple):
    """The compound an isotopologue inherits from, and why."""

    CAS: str
    """The parent's CAS registry number."""
    name: str
    """The parent's name in the component table."""
    reason: str
    """How it was found: from the formula, or the hand list's note."""


# Isotopologues by CAS number -> (the parent's CAS number, the note): deuterated solvents and
# hydrocarbons (their parent formulas fit several isomers of the table), and hydrogen's isotopes
# outside the table. Each number is that of the Chemical Abstracts registry.
HAND = {
    "14940-65-9": ("7732-18-5", "tritium oxide, T2O: water of tritium"),
    "1076-43-3": ("71-43-2", "benzene-d6, C6D6"),
    "2037-26-5": ("108-88-3", "toluene-d8, C6D5CD3"),
    "865-49-6": ("67-66-3", "chloroform-d, CDCl3"),
    "1665-00-5": ("75-09-2", "dichloromethane-d2, CD2Cl2"),
    "666-52-4": ("67-64-1", "acetone-d6, (CD3)2CO: its formula C3D6O fits propanal and allyl alcohol too"),
    "811-98-3": ("67-56-1", "methanol-d4, CD3OD"),
    "2206-26-0": ("75-05-8", "acetonitrile-d3, CD3CN"),
}
# The heavy isotopes of hydrogen, which a formula names as elements of their own.
HYDROGEN_ISOTOPES = ("D", "T")


def common_formula(formula: str) -> Optional[tuple[tuple[str, int], ...]]:
    """The element counts of a formula in the common isotopes ("D2O" -> H2O's, "[3He]" -> He's),
    or None where the formula names no isotope (or is no formula)."""
    import re

    plain = re.sub(r"\[\d+([A-Z][a-z]?)\]", r"\1", formula)  # [3He] -> He, [13C] -> C
    counts = formula_key(plain)
    if counts is None:
        return None
    merged: dict[str, int] = {}
    for symbol, count in counts:
        symbol = "H" if symbol in HYDROGEN_ISOTOPES else symbol
        merged[symbol] = merged.get(symbol, 0) + count
    found = tuple(sorted(merged.items()))
    return found if plain != formula or found != counts else None


@cache
def _parents() -> dict[str, Parent]:
    """The parent of every isotopologue known, by CAS number, name and lower-case name."""
    rows = _table.components()
    by_cas = {row.CAS: row for row in rows}
    by_formula: dict[object, list] = {}
    for row in rows:
        by_formula.setdefault(formula_key(row.formula), []).append(row)
    found: dict[str, Parent] = {}
    for row in rows:
        common = common_formula(row.formula)
        candidates = by_formula.get(common, []) if common else []
        if len(candidates) == 1:
            parent = candidates[0]
            found[row.CAS] = Parent(parent.CAS, parent.name, f"{row.formula} is {parent.formula} in other isotopes")
    for cas, (parent_cas, note) in HAND.items():
        parent = by_cas.get(parent_cas)
        if parent is not None:
            found[cas] = Parent(parent.CAS, parent.name, note)
    for row in rows:
        if row.CAS in found:
            found.setdefault(row.name, found[row.CAS])
            found.setdefault(row.name.lower(), found[row.CAS])
    return found


def parent(cas: str, name: str) -> Optional[Parent]:
    """The parent of a component (by its CAS number, else its name), or None for one that is
    no isotopologue of another."""
    found = _parents()
    return found.get(cas) or found.get(name) or found.get(name.lower())


@cache
def _critical_temperatures() -> dict[str, float]:
    table = _table.COMPONENTS
    found = {row.CAS: table[row.name][0] for row in _table.components()}
    for name, constants in table.items():
        found.setdefault(name, constants[0])
        found.setdefault(name.lower(), constants[0])
    return found


def critical_temperature(cas: str, name: str) -> Optional[float]:
    """The component table's Tc of a component (K) by CAS number, else name, or None."""
    found = _critical_temperatures()
    return found.get(cas) or found.get(name) or found.get(name.lower())
