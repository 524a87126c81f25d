"""Named blends: ASHRAE 34's refrigerant blends whose components the table holds, and dry air,
by their published nominal compositions.

The refrigerants' compositions are the nominal mass percentages of ANSI/ASHRAE Standard 34
(Designation and Safety Classification of Refrigerants), Tables 4-2 (zeotropic) and 4-3
(azeotropic blends); dry air's is the mole fractions of Lemmon, Jacobsen, Penoncello and Friend,
J. Phys. Chem. Ref. Data 29 (2000) 331, Table 1 (N2 0.7812, O2 0.2096, Ar 0.0092). Components are
named by CAS number, so that the table's own names (any it adopts) are found for them.
"""
from __future__ import annotations

from . import components as _table
from . import words
from .components import UnknownComponentError
from .inputs import mole_fractions_of_mass

TYPE_CHECKING = False  # typing stays unimported at run time (see _light)
if TYPE_CHECKING:
    from typing import Any, NamedTuple, Optional

    from .types import Basis
else:
    from ._light import NamedTuple

ASHRAE_34 = "ANSI/ASHRAE Standard 34"
LEMMON_AIR = "Lemmon et al. 2000"
# The refrigerants by their ASHRAE numbers and CAS numbers.
_R = {"R-12": "75-71-8", "R-13": "75-72-9", "R-13I1": "2314-97-8", "R-22": "75-45-6", "R-23": "75-46-7",
      "R-32": "75-10-5", "R-115": "76-15-3", "R-116": "76-16-4", "R-124": "2837-89-0", "R-125": "354-33-6",
      "R-134a": "811-97-2", "R-142b": "75-68-3", "R-143a": "420-46-2", "R-152a": "75-37-6", "R-170": "74-84-0",
      "R-227ea": "431-89-0", "R-290": "74-98-6", "R-600": "106-97-8", "R-600a": "75-28-5", "R-601a": "78-78-4",
      "R-744": "124-38-9", "R-1234yf": "754-12-1", "R-1234ze(E)": "29118-24-9"}
# name -> ((component, per cent by mass), ...), in the order the standard lists them.
_REFRIGERANTS: dict[str, tuple[tuple[str, float], ...]] = {
    "R-401A": (("R-22", 53.0), ("R-152a", 13.0), ("R-124", 34.0)),
    "R-401B": (("R-22", 61.0), ("R-152a", 11.0), ("R-124", 28.0)),
    "R-402A": (("R-125", 60.0), ("R-290", 2.0), ("R-22", 38.0)),
    "R-402B": (("R-125", 38.0), ("R-290", 2.0), ("R-22", 60.0)),
    "R-404A": (("R-125", 44.0), ("R-143a", 52.0), ("R-134a", 4.0)),
    "R-407A": (("R-32", 20.0), ("R-125", 40.0), ("R-134a", 40.0)),
    "R-407B": (("R-32", 10.0), ("R-125", 70.0), ("R-134a", 20.0)),
    "R-407C": (("R-32", 23.0), ("R-125", 25.0), ("R-134a", 52.0)),
    "R-407F": (("R-32", 30.0), ("R-125", 30.0), ("R-134a", 40.0)),
    "R-408A": (("R-125", 7.0), ("R-143a", 46.0), ("R-22", 47.0)),
    "R-409A": (("R-22", 60.0), ("R-124", 25.0), ("R-142b", 15.0)),
    "R-410A": (("R-32", 50.0), ("R-125", 50.0)),
    "R-410B": (("R-32", 45.0), ("R-125", 55.0)),
    "R-417A": (("R-125", 46.6), ("R-134a", 50.0), ("R-600", 3.4)),
    "R-422D": (("R-125", 65.1), ("R-134a", 31.5), ("R-600a", 3.4)),
    "R-427A": (("R-32", 15.0), ("R-125", 25.0), ("R-143a", 10.0), ("R-134a", 50.0)),
    "R-436A": (("R-290", 56.0), ("R-600a", 44.0)),
    "R-438A": (("R-32", 8.5), ("R-125", 45.0), ("R-134a", 44.2), ("R-600", 1.7), ("R-601a", 0.6)),
    "R-441A": (("R-170", 3.1), ("R-290", 54.8), ("R-600a", 6.0), ("R-600", 36.1)),
    "R-448A": (("R-32", 26.0), ("R-125", 26.0), ("R-1234yf", 20.0), ("R-134a", 21.0), ("R-1234ze(E)", 7.0)),
    "R-449A": (("R-32", 24.3), ("R-125", 24.7), ("R-1234yf", 25.3), ("R-134a", 25.7)),
    "R-450A": (("R-134a", 42.0), ("R-1234ze(E)", 58.0)),
    "R-452A": (("R-1234yf", 30.0), ("R-32", 11.0), ("R-125", 59.0)),
    "R-454B": (("R-32", 68.9), ("R-1234yf", 31.1)),
    "R-454C": (("R-32", 21.5), ("R-1234yf", 78.5)),
    "R-455A": (("R-744", 3.0), ("R-32", 21.5), ("R-1234yf", 75.5)),
    "R-466A": (("R-32", 49.0), ("R-125", 11.5), ("R-13I1", 39.5)),
    "R-500": (("R-12", 73.8), ("R-152a", 26.2)),
    "R-502": (("R-22", 48.8), ("R-115", 51.2)),
    "R-503": (("R-23", 40.1), ("R-13", 59.9)),
    "R-507A": (("R-125", 50.0), ("R-143a", 50.0)),
    "R-508B": (("R-23", 46.0), ("R-116", 54.0)),
    "R-513A": (("R-1234yf", 56.0), ("R-134a", 44.0)),
    "R-515B": (("R-1234ze(E)", 91.1), ("R-227ea", 8.9)),
}
_AIR = (("7727-37-9", 0.7812), ("7782-44-7", 0.2096), ("7440-37-1", 0.0092))  # N2, O2, Ar by mole
_AIR_NAMES = ("air", "dry air")
_PREFIXES = ("HCFC", "HFC", "HFO", "CFC", "HC", "R")  # as a blend's number is written: R-410A, HFC-410A


class Blend(NamedTuple):
    """A named blend: its name, components (CAS numbers, in order, and the labels the standard
    gives them), fractions of `basis` ("mass" or "mole", summing to 1) and source."""

    name: str
    cas: tuple[str, ...]
    labels: tuple[str, ...]
    fractions: tuple[float, ...]
    basis: str
    source: str


def _key(name: str) -> str:
    """A blend's name as compared: any case, no blanks or hyphens, no prefix (R, HFC, ...)."""
    key = "".join(name.split()).replace("-", "").upper()
    for prefix in _PREFIXES:
        if key.startswith(prefix) and key[len(prefix):][:1].isdigit():
            return key[len(prefix):]
    return key


def _blends() -> dict[str, Blend]:
    found = {_key(name): Blend(name, tuple(_R[part] for part, _ in parts), tuple(part for part, _ in parts),
                               tuple(share / 100.0 for _, share in parts), "mass", ASHRAE_34)
             for name, parts in _REFRIGERANTS.items()}
    air = Blend("dry air", tuple(cas for cas, _ in _AIR), ("N2", "O2", "Ar"), tuple(share for _, share in _AIR),
                "mole", LEMMON_AIR)
    found.update({_key(name): air for name in _AIR_NAMES})
    return found


_BY_KEY = _blends()


def find(name: Any) -> Optional[Blend]:
    """The blend a name stands for ("R-410A", "r410a", "HFC-410A", "dry air"), or None."""
    return _BY_KEY.get(_key(name)) if isinstance(name, str) else None


def names() -> list[str]:
    """The names of the blends, as the standard writes them."""
    return sorted({blend.name for blend in _BY_KEY.values()})


def _component_names(blend: Blend) -> list[str]:
    """The table's names of the blend's components; an UnknownComponentError for one it lacks."""
    found = []
    for cas, label in zip(blend.cas, blend.labels):
        try:
            found.append(_table.table_name(cas))
        except UnknownComponentError:
            raise UnknownComponentError(words.blend_component_missing(blend.name, label, cas)) from None
    return found


def composition(name: str, basis: Basis = "mole") -> tuple[list[str], list[float]]:
    """A blend's components (the table's names) and fractions of `basis` ("mole" or "mass").

    Raises
    ------
    UnknownComponentError
        No blend of this name, or one whose component the table lacks.
    """
    blend = find(name)
    if blend is None:
        raise UnknownComponentError(words.no_blend(name, names()))
    parts = _component_names(blend)
    if basis == blend.basis:
        return parts, list(blend.fractions)
    M = [row[4] for row in zip(*_table.constants(parts))]
    if basis == "mole":
        return parts, mole_fractions_of_mass(blend.fractions, M)
    masses = [xi * Mi for xi, Mi in zip(blend.fractions, M)]  # mole -> mass fractions
    total = sum(masses)
    return parts, [m / total for m in masses]


def build(cls: Any, name: str, **options: Any) -> tuple[Any, list[float]]:
    """`Mixture.from_blend`: the blend's mixture from the table (`cls.from_names`) and its mole
    fractions (the class handed in, so that blends need not import the mixture)."""
    parts, x = composition(name, "mole")
    return cls.from_names(parts, **options), x


def described(blend: Blend, command_line: bool = False) -> str:
    """What a blend is made of, as a message says it (in Python, or on the `command_line`)."""
    parts = []
    for cas, label in zip(blend.cas, blend.labels):
        try:
            parts.append(f"{label} ({_table.table_name(cas)})")
        except UnknownComponentError:
            parts.append(f"{label} (not in the table)")
    return words.blend_described(blend.name, parts, blend.fractions, blend.basis, blend.source, command_line)


# A name's key this long at least is compared with the blends' keys for a hint.
_SHORTEST_HINTED_KEY = 2


def _close_blends(name: Any) -> list[str]:
    """The blends a name the table lacks may have meant: those whose key begins with its key
    ("R-410" for R-410A and R-410B), else those whose key is close to it."""
    if not isinstance(name, str):
        return []
    key = _key(name)
    if len(key) < _SHORTEST_HINTED_KEY:
        return []
    by_name = {blend_key: blend.name for blend_key, blend in _BY_KEY.items()}
    begun = sorted({by_name[blend_key] for blend_key in by_name if blend_key.startswith(key)})
    if begun:
        return begun
    import difflib

    return sorted({by_name[blend_key] for blend_key in difflib.get_close_matches(key, list(by_name), n=3, cutoff=0.7)})


def table_name(name: str) -> str:
    """The table's name of a component, as `components.table_name` finds it; for a blend's name
    the error says what the blend is made of, and for a name close to a blend's it names the blend."""
    try:
        return _table.table_name(name)
    except UnknownComponentError as error:
        blend = find(name)
        if blend is None:
            close = _close_blends(name)
            if not close:
                raise
            raise UnknownComponentError(words.with_close_blends(error.args[0], close)) from None
        raise UnknownComponentError(words.not_one_component(name, described(blend))) from None
