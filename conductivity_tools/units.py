"""Numbers and units as engineers write them, read once on input into the SI units the
companion computes in (K, Pa, mol/m3). The facts only: what a refused number or unit is, as
`UnitRefused` holds it, is worded by its reader (`words` for the command line, `inputs` for
Python's quantities), and `re` is imported on the first text read, not with the package.

A number is ASCII as written: digits 0-9, a sign, a point, an exponent, or inf and nan. Python's
``float`` takes more (``30_0``, Arabic-Indic or full-width digits, which read as 300), and a
typed number that only looks like one to a person is refused rather than guessed at.
"""
from __future__ import annotations

TYPE_CHECKING = False  # typing stays unimported at run time (see _light)
if TYPE_CHECKING:
    from typing import Any, Optional

_ASCII_NUMBER = r"[+-]?(?:(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?|inf|infinity|nan)"
# A number and the unit after it: "27 degC", "50bar", "1e-3 MPa"; the unit starts with a letter or °
# and holds no : or , (so that the e of 300:1e308:1e-300 stays an exponent).
_WITH_UNIT = r"(?P<number>.*?[\d.](?:[eE][+-]?\d+)?)\s*(?P<unit>[A-Za-z°º][^:,]*?)?\s*"
_PATTERNS: dict[str, Any] = {}


def _pattern(name: str) -> Any:
    if not _PATTERNS:
        import re

        _PATTERNS["number"] = re.compile(_ASCII_NUMBER, re.ASCII | re.IGNORECASE)
        _PATTERNS["with unit"] = re.compile(_WITH_UNIT, re.ASCII)
    return _PATTERNS[name]


def is_ascii_number(text: str) -> bool:
    """Whether the text (blanks around it allowed) is a number written in ASCII as above."""
    return _pattern("number").fullmatch(text.strip()) is not None


def number(text: str) -> float:
    """The float of a number written in ASCII; a ValueError for anything else."""
    if not is_ascii_number(text):
        raise ValueError(f"{text!r} is not a number written in ASCII")
    return float(text)


# -- units --------------------------------------------------------------------------------------
# Each unit a state is written in, by the spellings people type, as (shift, numerator,
# denominator, offset) of its SI value: SI = (value + shift) * numerator / denominator + offset,
# so that a temperature exact in degC is exact in K (212 degF is 100 degC, so 373.15 K). The kinds
# are those of T (K), p (Pa) and rho (mol/m3).
_KELVIN = (0.0, 1.0, 1.0, 0.0)
_CELSIUS = (0.0, 1.0, 1.0, 273.15)  # K = degC + 273.15, the definition of the Celsius scale
_FAHRENHEIT = (-32.0, 5.0, 9.0, 273.15)  # degC = (degF - 32) 5/9
_RANKINE = (0.0, 5.0, 9.0, 0.0)  # K = degR 5/9
_PSI = 0.45359237 * 9.80665 / 0.0254 ** 2  # Pa: a pound-force (avoirdupois pound, standard gravity) per square inch


def _times(factor: float) -> tuple[float, float, float, float]:
    return (0.0, factor, 1.0, 0.0)


UNITS: dict[str, dict[str, tuple[float, float, float, float]]] = {
    "T": {"K": _KELVIN, "kelvin": _KELVIN,
          "degC": _CELSIUS, "°C": _CELSIUS, "ºC": _CELSIUS, "C": _CELSIUS, "deg C": _CELSIUS, "celsius": _CELSIUS,
          "degF": _FAHRENHEIT, "°F": _FAHRENHEIT, "ºF": _FAHRENHEIT, "F": _FAHRENHEIT, "deg F": _FAHRENHEIT,
          "fahrenheit": _FAHRENHEIT,
          "degR": _RANKINE, "°R": _RANKINE, "ºR": _RANKINE, "deg R": _RANKINE, "rankine": _RANKINE},
    "p": {"Pa": _times(1.0), "hPa": _times(1e2), "kPa": _times(1e3), "MPa": _times(1e6), "GPa": _times(1e9),
          "bar": _times(1e5), "bara": _times(1e5), "mbar": _times(1e2), "atm": _times(101325.0),
          "psi": _times(_PSI), "psia": _times(_PSI), "Torr": (0.0, 101325.0, 760.0, 0.0),
          "mmHg": _times(133.322387415)},  # the conventional millimetre of mercury (ISO 80000-4)
    "rho": {"mol/m3": _times(1.0), "mol/m^3": _times(1.0), "mol/L": _times(1e3), "mol/l": _times(1e3),
            "mol/dm3": _times(1e3), "kmol/m3": _times(1e3), "mol/cm3": _times(1e6)},
}
SI_UNITS: dict[str, str] = {"T": "K", "p": "Pa", "rho": "mol/m3"}
# Units that cannot be taken as they are: a gauge pressure needs the atmosphere's, a mass density
# the mixture's molar mass.
REFUSED_UNITS: dict[str, tuple[str, str]] = {
    **{unit: ("p", "gauge") for unit in ("psig", "barg", "kPag", "kPa(g)", "bar(g)")},
    **{unit: ("rho", "mass density") for unit in ("kg/m3", "kg/m^3", "g/cm3", "kg/L", "g/L")}}
# The units a message lists, one spelling each (UNITS takes the others too).
SHOWN_UNITS: dict[str, tuple[str, ...]] = {
    "T": ("K", "degC (°C)", "degF (°F)", "degR"),
    "p": ("Pa", "hPa", "kPa", "MPa", "GPa", "bar (bara)", "mbar", "atm", "psi (psia)", "Torr", "mmHg"),
    "rho": ("mol/m3", "mol/L (mol/dm3, kmol/m3)", "mol/cm3")}


def split_unit(text: str) -> tuple[str, Optional[str]]:
    """A number as written and the unit after it (None for none): "27 degC" is ("27", "degC")."""
    found = _pattern("with unit").fullmatch(text.strip())
    if found is None:
        return text.strip(), None
    return found["number"], found["unit"]


def kind_of(unit: str) -> Optional[str]:
    """The quantity a unit is of ("T", "p" or "rho"), or None for a unit of none of them."""
    for kind, table in UNITS.items():
        if unit in table:
            return kind
    return None


class UnitRefused(ValueError):
    """A unit not taken for a quantity: `kind` the quantity, `unit` as written, `other_kind` the
    quantity it is a unit of instead (or None), `refused_as` why a unit of `kind` is not taken as
    it is ("gauge", "mass density", or None for a unit unknown)."""

    kind: str
    unit: str
    other_kind: Optional[str]
    refused_as: Optional[str]

    def __init__(self, kind: str, unit: str, other_kind: Optional[str], refused_as: Optional[str]) -> None:
        super().__init__(kind, unit, other_kind, refused_as)
        self.kind, self.unit, self.other_kind, self.refused_as = kind, unit, other_kind, refused_as


def check_unit(kind: str, unit: str) -> tuple[float, float, float, float]:
    """The (shift, numerator, denominator, offset) of a unit of the quantity `kind`; else
    `UnitRefused`, saying what the unit is instead."""
    if unit in UNITS[kind]:
        return UNITS[kind][unit]
    refused_kind, refused_as = REFUSED_UNITS.get(unit, (None, None))
    other_kind = kind_of(unit) or (refused_kind if refused_kind != kind else None)
    raise UnitRefused(kind, unit, other_kind, refused_as if refused_kind == kind else None)


def to_si(kind: str, unit: Optional[str], value: float) -> float:
    """A value of the quantity `kind` written in `unit` (None: already SI), in SI."""
    if unit is None:
        return value
    shift, numerator, denominator, offset = check_unit(kind, unit)
    return (value + shift) * numerator / denominator + offset


def is_quantity(value: Any) -> bool:
    """Whether a value is a quantity with a unit (a pint Quantity, or another with its face)."""
    return hasattr(value, "magnitude") and hasattr(value, "dimensionality") and hasattr(value, "to")


# The SI unit of each kind as pint spells it.
_PINT_UNITS: dict[str, str] = {"T": "kelvin", "p": "pascal", "rho": "mol / m**3"}


def quantity_in_si(kind: str, value: Any) -> Any:
    """A quantity's magnitude in the SI unit of `kind` (a temperature in degC converted as a
    temperature, not a difference); anything else as it is (a plain number is SI already). A
    quantity of another dimension raises the library's own error (pint's DimensionalityError)."""
    if not is_quantity(value):
        return value
    return value.to(_PINT_UNITS[kind]).magnitude
