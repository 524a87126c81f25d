"""Component constants by name, read from components.csv beside this file (the one copy of the
table; the examples, the benchmarks and the C++ tests read it too; validation/component_table.py
writes it, and docs/components.md says what it holds).

Critical temperature Tc (K), critical molar volume Vc (m3/mol), critical compressibility
factor Zc, acentric factor omega, molar mass M (kg/mol) and normal boiling temperature Tb (K);
Cv is the ideal-gas isochoric heat capacity near 300 K (Cp minus R), J/(mol K). Two dozen rows
are those of Poling, Prausnitz and O'Connell, The Properties of Gases and Liquids, 5th ed.,
Appendix A (the 2-methylbutane row carries the constants of the published worked example); the
other rows take their constants from chemicals' databanks, each column's databank named in the
table. Every row holds the CAS registry number, the formula, synonyms (refrigerant numbers among
them), class marks, and where one is published an ideal-gas heat capacity correlation with its
valid temperature range: the polynomial of the same appendix (chemicals' ``heat_capacity.Cp_data_Poling``),
TRC's (``heat_capacity.TRC_gas_data``), a fit to a reference equation of state's ideal part (thermo's
HEOS fits) or the NIST WebBook's Shomate equation, which `heat_capacity` and `Mixture.from_names` give
as a `PolingCp`, `TRCCp`, `FittedCp` or `ShomateCp`. A row with none serves liquids only.

`table_name` takes a component as engineers write it: the table's name in any case, with
blanks, hyphens or underscores ("Carbon Dioxide", "n_butane"), a synonym ("isopentane"), the
CAS number ("74-82-8") or a formula that fits one row ("CO2"). `components(word)` searches
the table; `not_for` and `is_monatomic` tell the components outside the method's reach, and
`classes` the classes the table marks a component with.
"""
from __future__ import annotations

import os

from .spellings import (LONGEST_SPELLING, SUGGESTION_LENGTH, closest, folded, formula_key, formula_keys, shown,
                        written_formula_key)

TYPE_CHECKING = False  # typing and functools stay unimported at run time (see _light)
if TYPE_CHECKING:
    from collections.abc import Sequence
    from functools import cache
    from typing import Any, NamedTuple, Optional

    # A component's ideal-gas Cp row: (Tmin, Tmax, (a0, a1, a2, a3, a4)), T in K; Tmin, Tmax None: valid at
    # every T.
    HeatCapacityRow = tuple[Optional[float], Optional[float], tuple[float, ...]]
else:
    from ._light import NamedTuple, cache

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "components.csv")
COLUMNS = ["Tc", "Vc", "Zc", "omega", "M", "Tb", "Cv"]
CP_COLUMNS = ["Cp_a0", "Cp_a1", "Cp_a2", "Cp_a3", "Cp_a4"]
TRC_COLUMNS = [f"TRC_a{k}" for k in range(8)]


class UnknownComponentError(KeyError):
    """A component the table does not hold, or a formula that fits several of its rows; the
    message lists the close matches or the candidates."""

    def __str__(self) -> str:  # KeyError would show the message in quotes
        return str(self.args[0])


class Component(NamedTuple):
    """One row of the table as `components` lists it."""

    name: str
    CAS: str
    formula: str


def _optional(text: str) -> Optional[float]:
    return float(text) if text else None


class _Row(tuple):
    """One row of the table: its fields as read, looked up by column name (``row["name"]``,
    ``row.get("Cp_form", "")``) as a dict is; five thousand rows read in a third of the dicts' time."""

    __slots__ = ()
    columns: dict[str, int] = {}  # column name -> place, set when the table is read

    def __getitem__(self, column: Any) -> Any:
        if column.__class__ is str:
            return tuple.__getitem__(self, _Row.columns[column])
        return tuple.__getitem__(self, column)

    def get(self, column: str, default: Any = None) -> Any:
        place = _Row.columns.get(column)
        return default if place is None else tuple.__getitem__(self, place)

    def keys(self) -> list[str]:
        return list(_Row.columns)

    def items(self) -> list[tuple[str, str]]:
        return [(column, tuple.__getitem__(self, place)) for column, place in _Row.columns.items()]


def _read_rows(path: str) -> list[_Row]:
    import _csv  # the csv module's reader, without the module's own imports (re among them)

    with open(path, newline="") as table:
        reader = _csv.reader(line for line in table if not line.startswith("#"))
        header = next(reader)
        _Row.columns = {column: place for place, column in enumerate(header)}
        return [_Row(fields) for fields in reader]


def _tables(rows: list[_Row], kind: str) -> Any:
    """One of the dictionaries made from the rows (`_TABLE_NAMES`)."""
    if kind == "COMPONENTS":
        return {row["name"]: _row_constants(row) for row in rows}
    if kind == "NATURAL_GAS_ORDER":
        return [name for _, name in sorted((int(row["natural_gas"]), row["name"]) for row in rows
                                           if row["natural_gas"])]
    if kind == "CAS":
        return {row["name"]: row["CAS"] for row in rows}
    return {row["name"]: (_optional(row["Cp_Tmin"]), _optional(row["Cp_Tmax"]),
                          tuple(float(row[column]) for column in CP_COLUMNS))
            for row in rows if row.get("Cp_form", "Poling") == "Poling"}


def _synonyms(row: dict[str, str]) -> list[str]:
    return [spelling for spelling in row["synonyms"].split(";") if spelling]


@cache
def _index(kind: str) -> dict:
    """One index of the table, built at the first lookup that needs it, not at import: "names",
    "synonyms" (folded spelling -> table names), "exact" (synonym as written -> table names), "CAS"
    (registry number -> table names), "formulas" (element counts -> table names), and "close" (every folded spelling a close match
    may come from -> (the text to show, the row's name))."""
    rows = _table()["_ROWS"]
    found: dict = {}
    if kind == "names":
        found = {folded(row["name"]): [row["name"]] for row in rows}
    elif kind == "synonyms":
        for row in rows:
            for spelling in _synonyms(row):
                found.setdefault(folded(spelling), []).append(row["name"])
    elif kind == "exact":
        for row in rows:
            for spelling in _synonyms(row):
                found.setdefault(spelling, []).append(row["name"])
    elif kind == "CAS":
        found = {row["CAS"]: [row["name"]] for row in rows}
    elif kind == "formulas":
        keys: dict[str, object] = {}  # formula -> its element counts: isomers share one
        for row in rows:
            formula = row["formula"]
            if formula not in keys:
                keys[formula] = formula_key(formula) or formula
            found.setdefault(keys[formula], []).append(row["name"])
    elif kind == "close":
        found = {key: (row_names[0], row_names[0]) for key, row_names in _index("names").items()}
        for row in rows:
            for spelling in [*_synonyms(row), row["formula"], row["CAS"]]:
                found.setdefault(folded(spelling), (f"{spelling} ({row['name']})", row["name"]))
    return found


# The table is read at the first use of one of these names, not at import (importing the
# package stays cheap for those who never look a component up):
# COMPONENTS: name -> (Tc, Vc, Zc, omega, M, Tb, Cv); NATURAL_GAS_ORDER: a natural gas and its
# heavier tail, in the order used for mixtures of 1 to 20 components; CAS: name -> registry
# number; IDEAL_GAS_CP: name -> (Tmin, Tmax, (a0, a1, a2, a3, a4)) of
# Cp/R = a0 + a1 T + a2 T^2 + a3 T^3 + a4 T^4, T in K (Tmin, Tmax None: valid at every T), for
# the rows with Poling's polynomial (`heat_capacity` gives every row's Cp function).
_TABLE_NAMES = ("COMPONENTS", "NATURAL_GAS_ORDER", "CAS", "IDEAL_GAS_CP")


@cache
def _table() -> dict:
    """The table's rows and the rows by name, read once; the dictionaries made from them
    (`_TABLE_NAMES`) at their first use."""
    rows = _read_rows(TABLE)
    return {"_ROWS": rows, "_BY_NAME": {row["name"]: row for row in rows}}


@cache
def _made(kind: str) -> Any:
    return _tables(_table()["_ROWS"], kind)


def __getattr__(name: str) -> Any:
    if name in _TABLE_NAMES:
        return _made(name)
    if name in ("_ROWS", "_BY_NAME"):
        return _table()[name]
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")


def _row_constants(row: _Row) -> tuple[float, ...]:
    """(Tc, Vc, Zc, omega, M, Tb, Cv) of a row; Cv NaN for a row without a published Cp."""
    return tuple(float(row[column] or "nan") for column in COLUMNS)


def _matches(name: str) -> list[str]:
    """The table names a spelling stands for, in this order: the name as the table writes it, a
    synonym as written ("PO", "C4"), a formula as written ("Co", "CO2"), the name or a synonym in any
    case, blanks, hyphens and underscores, the CAS number, then a formula written in one case
    ("co2", "hcl"), every reading of it that is a row."""
    if name in _table()["_BY_NAME"]:  # the table's own spelling needs no index
        return [name]
    if len(name) > LONGEST_SPELLING:  # no row's: not worth folding or parsing
        return []
    text = name.strip()
    if text in _index("exact"):
        return _index("exact")[text]
    formulas = _index("formulas")
    written = written_formula_key(text)
    if written is not None and written in formulas:
        return formulas[written]
    key = folded(name)
    for kind in ("names", "synonyms"):
        if key in _index(kind):
            return _index(kind)[key]
    if text in _index("CAS"):
        return _index("CAS")[text]
    found: list[str] = []
    for formula in formula_keys(text):
        found += [row_name for row_name in formulas.get(formula, []) if row_name not in found]
    return found or formulas.get(text, [])


def _unknown(name: str) -> UnknownComponentError:
    spellings = _index("close")
    nearest: dict[str, str] = {}  # row name -> the closest of its spellings
    key = folded(name) if len(name) <= LONGEST_SPELLING else ""
    if 0 < len(key) <= SUGGESTION_LENGTH:  # a longer text has no close match worth the search's time
        for spelling in closest(key, list(spellings)):
            text, row_name = spellings[spelling]
            nearest.setdefault(row_name, text)
    close = list(nearest.values())[:4]
    hint = f"close matches: {', '.join(close)}" if close else "no close match"
    return UnknownComponentError(
        f"no component {shown(name)} in the component table; {hint}. conductivity_tools.components.components(word) "
        "searches the table's names, synonyms, CAS numbers and formulas; Mixture.from_chemicals (needs chemicals "
        "and thermo) reaches compounds the table lacks.")


def table_name(name: str) -> str:
    """The table's name of a component as engineers write it.

    Parameters
    ----------
    name : str
        The table's name in any case, with blanks, hyphens or underscores ("Carbon Dioxide",
        "carbon-dioxide", "n_butane"), a synonym ("isopentane", "MEK", "HFC-134a", "iC4"), the CAS
        number ("74-82-8") or a formula that fits one row ("CO2", "H2S"; elements in any order),
        read as written where its capitals mark element symbols ("Co" is cobalt, not CO) and in
        every way it splits into them where it is in one case ("hcl", "co2").

    Returns
    -------
    str
        The name as the table spells it.

    Raises
    ------
    UnknownComponentError
        A KeyError subclass: the table has no such component (the message lists close
        matches), or a formula fits several rows (the message names them).
    """
    found = _matches(str(name))
    if len(found) == 1:
        return found[0]
    if found:
        raise UnknownComponentError(f"{shown(name)} fits several components of the table: {', '.join(found)}; "
                                    "give one of these names instead.")
    raise _unknown(str(name))


def find(name: str) -> Optional[str]:
    """The table's name of a component as `table_name` takes it, or None where the table has no
    such component or a formula fits several rows: no close matches are sought (a record of the
    user's own names asks this of every name)."""
    found = _matches(str(name))
    return found[0] if len(found) == 1 else None


def components(word: Optional[str] = None) -> list[Component]:
    """The table's rows as (name, CAS, formula), in the table's order.

    Parameters
    ----------
    word : str, optional
        Keep only the rows whose name, a synonym, the CAS number or the formula holds it,
        matched without regard to case, blanks, hyphens and underscores ("xylene", "C4H",
        "R-134"); a CAS number ("74-82-8") is matched whole; default: every row.

    Returns
    -------
    list of Component
    """
    rows = _table()["_ROWS"]
    if word is not None:
        key = folded(word)
        parts = str(word).strip().split("-")
        if len(parts) == 3 and all(part.isdigit() for part in parts):  # a CAS number: whole, not a piece of one
            return [Component(row["name"], row["CAS"], row["formula"]) for row in rows if row["CAS"] == word.strip()]
        rows = [row for row in rows
                if any(key in folded(s) for s in [row["name"], *_synonyms(row), row["CAS"], row["formula"]])]
    return [Component(row["name"], row["CAS"], row["formula"]) for row in rows]


def not_for(name: str) -> Optional[str]:
    """Why the methods are not made for a component: "quantum" (hydrogen, deuterium, helium,
    neon: quantum effects) or "polar" (water, ammonia, hydrogen fluoride and other hydrogen-bonded
    fluids); None for the others. `name` is any spelling `table_name` takes."""
    return _table()["_BY_NAME"][table_name(name)]["not_for"] or None


def is_monatomic(name: str) -> bool:
    """True for the noble gases (argon, helium, neon, krypton, xenon, radon), whose ideal-gas Cp
    is 2.5 R. `name` is any spelling `table_name` takes."""
    return _table()["_BY_NAME"][table_name(name)]["monatomic"] == "1"


def heat_capacity(name: str) -> tuple[Any, Optional[tuple[float, float]]]:
    """The ideal-gas Cp(T) function of a component (a `PolingCp`, `TRCCp`, `FittedCp` or
    `ShomateCp`, as its row's Cp_form says; a `NoPublishedCp` for a row without one, which serves
    liquids only) and its valid range (Tmin, Tmax) in K, None for one valid at every T. `name` is
    any spelling `table_name` takes."""
    from .heat_capacity import FittedCp, NoPublishedCp, PolingCp, ShomateCp, TRCCp

    row = _table()["_BY_NAME"][table_name(name)]
    span = None if not row["Cp_Tmin"] else (float(row["Cp_Tmin"]), float(row["Cp_Tmax"]))
    form = row.get("Cp_form", "Poling")
    if form == "TRC":
        return TRCCp([float(row[column]) for column in TRC_COLUMNS]), span
    if form == "HEOS_fit" and span is not None:
        return FittedCp(span[0], span[1], [float(term) for term in row["Cp_terms"].split()]), span
    if form == "Shomate":
        return ShomateCp([float(term) for term in row["Cp_terms"].split()]), span
    if form == "Poling":
        return PolingCp([float(row[column]) for column in CP_COLUMNS]), span
    return NoPublishedCp(row["name"]), None


# The class columns of the table: name -> the word `classes` gives when the column holds 1.
CLASS_COLUMNS = {"polar": "polar", "hydrogen_bonding": "hydrogen-bonding", "quantum": "quantum",
                 "monatomic": "monatomic", "halocarbon": "halocarbon"}


def classes(name: str) -> list[str]:
    """The classes the table marks a component with, from its class columns: "polar" (a dipole
    moment of 1.0 debye or more in chemicals' dipole databank), "hydrogen-bonding" (a hydrogen on
    N, O or F in its structure), "quantum" (hydrogen, deuterium hydride, deuterium, both heliums,
    neon), "monatomic" (the noble gases), "halocarbon" (carbon with F, Cl, Br or I). `name` is
    any spelling `table_name` takes."""
    row = _table()["_BY_NAME"][table_name(name)]
    return [word for column, word in CLASS_COLUMNS.items() if row.get(column) == "1"]


def dipole_moment(name: str) -> Optional[float]:
    """The dipole moment in debye the table's polar mark rests on (chemicals' dipole databank),
    None where the databank has none."""
    return _optional(_table()["_BY_NAME"][table_name(name)].get("dipole", ""))


def constants(names: Sequence[str]) -> list[list[float]]:
    """The six constructor lists and the Cv list for the named components, in order (any
    spelling `table_name` takes)."""
    rows = [_row_constants(_table()["_BY_NAME"][table_name(name)]) for name in names]
    return [[row[column] for row in rows] for column in range(7)]


def natural_gas(n: int) -> tuple[list[str], list[float]]:
    """Names and mole fractions of an n-component natural-gas-like mixture (fractions sum to 1)."""
    names = _made("NATURAL_GAS_ORDER")[:n]
    weights = [0.85 ** k for k in range(n)]
    total = 0.0
    for weight in weights:  # in order, as the C++ tests do; sum() compensates from Python 3.12 on
        total += weight
    return names, [w / total for w in weights]
