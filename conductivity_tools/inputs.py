"""Every check of a record or a state, and its message, once.

The record's constants in SI units (the g/mol and cm3/mol slips caught), its Cp functions and
ranges, kij; a state's temperature, pressure or density, phase, equation of state, and its
composition: mole fractions or, with ``basis="mass"``, mass fractions, as a sequence in
component order or a mapping from component name to fraction.
"""
from __future__ import annotations

import math
from _collections_abc import Mapping  # collections.abc's own class, without importing collections
from _operator import index as operator_index  # operator's own, without importing operator

from . import components as _table
from . import routes, units
from .errors import RangeError
from .limits import (
    BAR_LOOKING_P,
    CELSIUS_LOOKING_T,
    CP_PER_ATOM_LIMIT,
    FRACTION_TOLERANCE,
    HIGHEST_PRESSURE,
    HIGHEST_TEMPERATURE,
    HYDROGEN_ATOM_MASS,
    LOWEST_CP,
    LOWEST_TEMPERATURE,
    MAX_BOILING_RATIO,
    MAX_CRITICAL_COMPRESSIBILITY,
    MAX_CRITICAL_VOLUME,
    MAX_MOLAR_MASS,
    MIN_BOILING_RATIO,
    MIN_CRITICAL_COMPRESSIBILITY,
    MIN_CRITICAL_VOLUME,
    MIN_MOLAR_MASS,
    MONATOMIC_CP,
    SLIP_LOOKING_LEAST,
    TYPICAL_CRITICAL_COMPRESSIBILITY,
)

TYPE_CHECKING = False  # typing stays unimported at run time (see _light)
if TYPE_CHECKING:
    from collections.abc import Sequence
    from typing import Any, Callable, Optional, TypeVar

    from .types import Basis, EquationOfState, GasRule, Phase

    Choice = TypeVar("Choice", bound=str)

PHASE_KEYS: dict[Phase, int] = {"liquid": 1, "gas": 2}  # the module's phase keys
# The choices of each option, in the order of their Literal types in `types` (and of the
# messages); the tests hold the two equal.
# The density routes from a pressure, by their eos= word, as the routes' table has them.
EOS_CHOICES: tuple[EquationOfState, ...] = routes.EOS_CHOICES
PENG_ROBINSON = routes.DEFAULT.name  # the default route's word
BASIS_CHOICES: tuple[Basis, ...] = ("mole", "mass")
GAS_RULES: tuple[GasRule, ...] = ("corresponding-states", "low-pressure")
ONE_STATE = "give exactly one of p (pressure, Pa) and rho (molar density, mol/m3)."


# -- the record ---------------------------------------------------------------------------------
def numbers(field: str, values: Any, names: Sequence[str]) -> list[float]:
    """A list of floats, one per component."""
    try:
        found = [float(v) for v in values]
    except TypeError:
        raise TypeError(f"{field} must be a sequence of numbers, one per component; got {values!r}.") from None
    except ValueError as error:
        raise ValueError(f"{field} holds a value that is not a number: {error}.") from None
    if len(found) != len(names):
        raise ValueError(f"{field} has {len(found)} values, but names has {len(names)} components "
                         f"({', '.join(names)}); the lists must be of equal length, in component order.")
    return found


def _check_positive(field: str, unit: str, values: Sequence[float], names: Sequence[str]) -> None:
    for name, value in zip(names, values):
        if not (math.isfinite(value) and value > 0.0):
            raise ValueError(f"{field} of {name} is {value!r}: it must be positive and finite ({unit}).")


def constants(names: Sequence[str], given: dict[str, Any]) -> dict[str, list[float]]:
    """The six constants, field by field in the order given, as lists of floats: one per
    component; Tc, Vc, Zc, M and Tb positive and finite, omega finite; M and Vc in SI units, M no
    less than a hydrogen atom's and Zc below 1."""
    found = {field: numbers(field, values, names) for field, values in given.items()}
    for field, unit in (("Tc", "K"), ("Vc", "m3/mol"), ("Zc", "-"), ("M", "kg/mol"), ("Tb", "K")):
        _check_positive(field, unit, found[field], names)
    _check_si_units(names, found["M"], found["Vc"])
    _check_physical(names, found["M"], found["Zc"])
    _check_critical(names, found["Tc"], found["Tb"])
    for name, value in zip(names, found["omega"]):
        if not math.isfinite(value):
            raise ValueError(f"omega of {name} is {value!r}: it must be finite.")
    return found


def _check_si_units(names: Sequence[str], M: Sequence[float], Vc: Sequence[float]) -> None:
    """M in kg/mol and Vc in m3/mol, not the g/mol and cm3/mol of the tables."""
    for name, value in zip(names, M):
        if value > MAX_MOLAR_MASS:
            raise ValueError(f"M of {name} is {value!r} kg/mol: that looks like g/mol; give kg/mol "
                             f"({value!r} g/mol = {value / 1000.0:.6g} kg/mol).")
    for name, value in zip(names, Vc):
        if not MIN_CRITICAL_VOLUME <= value <= MAX_CRITICAL_VOLUME:
            raise ValueError(_volume_slip(name, value))


# The units a critical volume is tabled in, by their factor to m3/mol.
_VOLUME_UNITS = (("cm3/mol", 1e-6), ("L/mol", 1e-3))  # L/mol is dm3/mol and m3/kmol


def _volume_slip(name: str, value: float) -> str:
    """The refusal of a Vc (m3/mol) outside any fluid's, with the unit in which the value is a
    fluid's, where one is: 98.6 is cm3/mol, 0.0986 L/mol, both 9.86e-05 m3/mol."""
    plausible = [(unit, value * factor) for unit, factor in _VOLUME_UNITS
                 if MIN_CRITICAL_VOLUME <= value * factor <= MAX_CRITICAL_VOLUME]
    if value > MAX_CRITICAL_VOLUME and plausible:
        unit, si = plausible[0]
        return (f"Vc of {name} is {value!r} m3/mol, more than any fluid's: that looks like {unit}; give m3/mol "
                f"({value!r} {unit} = {si:.6g} m3/mol).")
    if value < MIN_CRITICAL_VOLUME and MIN_CRITICAL_VOLUME <= value * 1e3 <= MAX_CRITICAL_VOLUME:
        return (f"Vc of {name} is {value!r} m3/mol, less than any fluid's (neon's 4.15e-05 is the least): that "
                f"looks like a value in L/mol converted as cm3/mol; give m3/mol ({value * 1e3:.6g} m3/mol if so).")
    return (f"Vc of {name} is {value!r} m3/mol, outside any fluid's ({MIN_CRITICAL_VOLUME:g} to "
            f"{MAX_CRITICAL_VOLUME:g} m3/mol); give Vc in m3/mol (cm3/mol x 1e-6, L/mol x 1e-3).")


def _check_physical(names: Sequence[str], M: Sequence[float], Zc: Sequence[float]) -> None:
    """M no less than a hydrogen atom's, and Zc below the ideal gas's 1: no molecule has others."""
    for name, value in zip(names, M):
        if value < MIN_MOLAR_MASS:
            raise ValueError(f"M of {name} is {value!r} kg/mol: no molecule is lighter than a hydrogen atom "
                             f"({MIN_MOLAR_MASS:g} kg/mol); give M in kg/mol.")
    low, high = TYPICAL_CRITICAL_COMPRESSIBILITY
    for name, value in zip(names, Zc):
        if not value < MAX_CRITICAL_COMPRESSIBILITY:
            raise ValueError(f"Zc of {name} is {value!r}: a real fluid's critical compressibility pc Vc / (R Tc) "
                             f"lies below {MAX_CRITICAL_COMPRESSIBILITY:g} ({low:g} to {high:g} for most).")
        if value < MIN_CRITICAL_COMPRESSIBILITY:
            slip = (f"; {value * 10.0:.4g}, ten times it, is a typical one: a digit dropped?"
                    if low <= value * 10.0 <= high else "")
            raise ValueError(f"Zc of {name} is {value!r}, below any fluid's critical compressibility pc Vc / (R Tc) "
                             f"(hydrogen fluoride's 0.12 is the least, {low:g} to {high:g} for most){slip}")


def _check_critical(names: Sequence[str], Tc: Sequence[float], Tb: Sequence[float]) -> None:
    """Tb below Tc, and not so far below it as no fluid boils: a liquid boils below its critical
    temperature (Tb / Tc 0.55 to 0.8 for most); a ratio outside names the likely slip."""
    for name, critical, boiling in zip(names, Tc, Tb):
        ratio = boiling / critical
        if MIN_BOILING_RATIO <= ratio < MAX_BOILING_RATIO:
            continue
        where = f"Tb of {name} ({boiling!r} K) is {ratio:.3g} times its Tc ({critical!r} K)"
        if ratio >= MAX_BOILING_RATIO:
            readings = [(critical / boiling, "Tb and Tc swapped"),
                        (boiling / (critical + 273.15), f"Tc in degrees Celsius ({critical!r} degC is "
                                                        f"{critical + 273.15:.6g} K)")]
            slip = _readings(readings)
            raise ValueError(f"{where}: no fluid boils at or above its critical temperature; {slip}.")
        slip = _readings([((boiling + 273.15) / critical, f"Tb in degrees Celsius ({boiling!r} degC is "
                                                           f"{boiling + 273.15:.6g} K)")])
        raise ValueError(f"{where}: below any fluid's ratio ({MIN_BOILING_RATIO:g}; 0.55 to 0.8 for most); {slip}.")


def component_names(names: Any) -> list[str]:
    if isinstance(names, str):
        raise TypeError(f"names must be a sequence of component names, not the string {names!r}.")
    found = [str(name) for name in names]
    if not found:
        raise ValueError("a mixture needs at least one component.")
    return found


def heat_capacities(names: Sequence[str], Cp: Sequence[Callable[[float], float]]) -> list[Callable[[float], float]]:
    """The Cp(T) functions as a list: one callable per component."""
    found = list(Cp)
    if len(found) != len(names):
        raise ValueError(f"Cp has {len(found)} functions, but names has {len(names)} components "
                         f"({', '.join(names)}).")
    for name, function in zip(names, found):
        if not callable(function):
            raise TypeError(f"Cp of {name} is {function!r}, not a function of T: give a callable "
                            f"T -> ideal-gas Cp in J/(mol K), e.g. lambda T: {function!r} for a constant.")
    return found


def ranges(names: Sequence[str], Cp_range: Optional[Sequence[Optional[tuple[float, float]]]]
           ) -> list[Optional[tuple[float, float]]]:
    """The (Tmin, Tmax) of each Cp function in K, or None for one that holds at any T."""
    if Cp_range is None:
        return [None] * len(names)
    found = [None if r is None else (float(r[0]), float(r[1])) for r in Cp_range]
    if len(found) != len(names):
        raise ValueError(f"Cp_range has {len(found)} entries, but names has {len(names)} components.")
    for name, span in zip(names, found):
        if span is not None and not span[0] <= span[1]:  # NaN fails too
            raise ValueError(f"Cp_range of {name} is {span!r}: give (Tmin, Tmax) in K, Tmin not above Tmax.")
    return found


def interaction_parameters(names: Sequence[str], kij: Optional[Sequence[Sequence[float]]]
                           ) -> Optional[tuple[tuple[float, ...], ...]]:
    """The binary interaction parameters as an n x n tuple of floats, or None (all 0)."""
    if kij is None:
        return None
    matrix = tuple(tuple(float(k) for k in row) for row in kij)
    if len(matrix) != len(names) or any(len(row) != len(names) for row in matrix):
        raise ValueError(f"kij must be a {len(names)} x {len(names)} matrix.")
    for i, row in enumerate(matrix):
        for j, k in enumerate(row):
            if not math.isfinite(k):
                raise ValueError(f"kij[{i}][{j}] ({names[i]} with {names[j]}) is {k!r}: it must be finite.")
    return matrix


def _readings(readings: Sequence[tuple[float, str]]) -> str:
    """The readings of a Tb and Tc under which their ratio (the first of each) is a fluid's."""
    plausible = [reading for ratio, reading in readings if MIN_BOILING_RATIO <= ratio < MAX_BOILING_RATIO]
    return f"{' or '.join(plausible)}? Give both in K" if plausible else "give both in K"


def checked_Cp(names: Sequence[str], T: float, Cp: Sequence[float], M: Optional[Sequence[float]] = None) -> None:
    """Every Cp at T a finite ideal-gas heat capacity of at least 2.5 R, J/(mol K), and, with the
    molar masses M (kg/mol), at most what a molecule of that mass can hold."""
    for name, value in zip(names, Cp):
        if not (value >= LOWEST_CP and math.isfinite(value)):
            slip = (f" (that looks like kJ/(mol K): {value!r} kJ/(mol K) = {value * 1e3:.6g} J/(mol K))"
                    if LOWEST_CP <= value * 1e3 <= CP_PER_ATOM_LIMIT * 1e3 else "")
            raise ValueError(f"the ideal-gas Cp of {name} at {T!r} K is {value!r} J/(mol K){slip}: no ideal "
                             f"gas has less than 2.5 R = {MONATOMIC_CP:.3f} J/(mol K).")
    for name, value, mass in zip(names, Cp, M or ()):
        most = CP_PER_ATOM_LIMIT * mass / HYDROGEN_ATOM_MASS
        if value > most:
            molar = value * mass
            slip = (f": that looks like J/(kg K); give J/(mol K) ({value!r} J/(kg K) x M = {molar:.6g} J/(mol K))"
                    if LOWEST_CP <= molar <= most else "; give the ideal-gas Cp in J/(mol K)")
            raise ValueError(f"the ideal-gas Cp of {name} at {T!r} K is {value!r} J/(mol K), more than any molecule "
                             f"of its M ({mass!r} kg/mol, at most {mass / HYDROGEN_ATOM_MASS:.0f} atoms, 3 R each: "
                             f"{most:.4g} J/(mol K)) holds{slip}.")


# -- a state ------------------------------------------------------------------------------------
def phase_key(phase: Any) -> int:
    try:
        return PHASE_KEYS[phase]
    except (KeyError, TypeError):
        raise ValueError(f"phase must be 'gas' or 'liquid', not {phase!r}.") from None


def choice(field: str, value: Any, choices: Sequence[Choice]) -> Choice:
    if not isinstance(value, str) or value not in choices:
        raise ValueError(f"{field} must be one of {', '.join(map(repr, choices))}, not {value!r}.")
    chosen: Choice = value  # one of the choices, so of their Literal type
    return chosen


def _number(field: str, value: Any) -> float:
    """A float of a number; a truth value (True read as 1) is refused, and an integer past the
    largest float is a RangeError."""
    if value.__class__ is float:
        return value
    if _is_truth(value):
        raise TypeError(f"{field} is {value!r}, a truth value: give a number.")
    try:
        return float(value)
    except OverflowError:
        raise RangeError(f"{field} is an integer past the largest float (about 1.8e308).") from None


def _is_truth(value: Any) -> bool:
    """True, False, numpy's bools and arrays of them."""
    return isinstance(value, bool) or getattr(getattr(value, "dtype", None), "kind", None) == "b"


def temperature(T: Any) -> float:
    """T in K: a number (K), or a quantity with a unit (pint's) converted to K."""
    T = _number("T", T if T.__class__ is float else _in_si("T", T))
    if not (math.isfinite(T) and T > 0.0):
        raise ValueError(f"T is {T!r}: it must be a positive, finite temperature in K." + unit_slip(T))
    if not LOWEST_TEMPERATURE <= T <= HIGHEST_TEMPERATURE:
        raise RangeError(temperature_limits(f"T = {T!r} K is") + (unit_slip(T) if T < LOWEST_TEMPERATURE else ""))
    return T


QUANTITY_WORDS: dict[str, str] = {"T": "temperature", "p": "pressure", "rho": "molar density"}


def unit_slip(T: Optional[float] = None, p: Optional[float] = None) -> str:
    """The sentences of a failing state whose T (K) or p (Pa) looks like a number in another
    unit ("" for neither), to follow its message (words says them for the states the rules and
    the densities refuse; these checks for their own)."""
    found = []
    if T is not None and (-273.15 < T <= 0.0 or SLIP_LOOKING_LEAST <= T < CELSIUS_LOOKING_T):
        given = f"{T!r} K" if T > 0.0 else f"{T!r}"
        found.append(f" {given} looks like degrees Celsius: {T!r} degC is {units.to_si('T', 'degC', T)!r} K "
                     "(give T in K).")
    if p is not None and SLIP_LOOKING_LEAST <= p < BAR_LOOKING_P:
        found.append(f" {p!r} Pa looks like bar: {p!r} bar is {units.to_si('p', 'bar', p):g} Pa (give p in Pa).")
    return "".join(found)


def _in_si(kind: str, value: Any) -> Any:
    """A quantity with a unit (pint's) as a number in the SI unit of `kind`; a number as it is."""
    try:
        return units.quantity_in_si(kind, value)
    except Exception as error:  # pint's DimensionalityError, or another library's own
        raise ValueError(f"{kind} is {value!r}, which is not a {QUANTITY_WORDS[kind]} ({type(error).__name__}: "
                         f"{' '.join(str(error).split())}); give {kind} in {units.SI_UNITS[kind]} or as a "
                         f"{QUANTITY_WORDS[kind]} quantity.") from None


def temperature_limits(what: str) -> str:
    """The message of a temperature past the limits the companion takes: `what` names it."""
    return (f"{what} outside {LOWEST_TEMPERATURE:g} to {HIGHEST_TEMPERATURE:g} K, the temperatures the "
            "companion takes: no fluid the method is for exists past them.")


def pressure_limit(what: str) -> str:
    """The message of a pressure past the limit the companion takes: `what` names it."""
    return (f"{what} above {HIGHEST_PRESSURE:g} Pa, the highest pressure the companion takes (Peng-Robinson's "
            "densities are held only far below it).")


def one_of(p: Any, rho: Any) -> bool:
    """True for a pressure, False for a density; exactly one must be given."""
    if (p is None) == (rho is None):
        raise TypeError(ONE_STATE)
    return p is not None


def pressure(p: Any) -> float:
    """p in Pa: a number (Pa), or a quantity with a unit (pint's) converted to Pa."""
    p = _number("p", p if p.__class__ is float else _in_si("p", p))
    if not (math.isfinite(p) and p > 0.0):
        raise ValueError(f"p is {p!r}: it must be a positive, finite pressure in Pa.")
    if p > HIGHEST_PRESSURE:
        raise RangeError(pressure_limit(f"p = {p!r} Pa is"))
    return p


def density_failure(T: float, p: float, error: Exception) -> RangeError:
    """The error of a state at which the Peng-Robinson density's arithmetic fails (`error`: the
    overflow, division by zero or domain error of one of its steps)."""
    return RangeError(f"the Peng-Robinson density cannot be computed at T = {T!r} K, p = {p!r} Pa ({error}): the "
                      "state is far outside the range the equation holds over; give one nearer it.")


def no_finite_value(rule: str, state: str) -> RangeError:
    """The error of a state (`state` names it) at which the rule (its name) has no finite value."""
    return RangeError(f"{rule} has no finite value at {state}: the density is far past any fluid's (liquids reach "
                      "about 3.3 times the critical density); give a density of the fluid.")


def density(rho: Any) -> float:
    """rho in mol/m3: a number (mol/m3), or a quantity with a unit (pint's) converted to mol/m3."""
    rho = _number("rho", rho if rho.__class__ is float else _in_si("rho", rho))
    if not (math.isfinite(rho) and rho >= 0.0):
        raise ValueError(f"rho is {rho!r}: it must be a finite molar density, not negative, in mol/m3.")
    return rho


def fraction_word(basis: str) -> str:
    """"mole fractions" or "mass fractions"."""
    return "mass fractions" if basis == "mass" else "mole fractions"


def composition_values(x: Any, names: Sequence[str], basis: str) -> list[float]:
    """The fractions of one composition in component order, from a sequence or from a mapping
    of component names (any spelling the table takes) to fractions; not yet checked."""
    what = fraction_word(basis)
    if hasattr(x, "index") and hasattr(x, "to_dict") and all(isinstance(k, str) for k in x.index):
        x = x.to_dict()  # a pandas Series labelled by component
    if isinstance(x, Mapping):
        return _from_mapping(x, names, what)
    if isinstance(x, (str, bytes, set, frozenset)) or not _is_sequence_like(x):
        raise TypeError(f"x must be a sequence of {what} in component order, or a mapping from component "
                        f"name to fraction; got {x!r}.")
    if hasattr(x, "tolist"):
        if getattr(x, "dtype", None) is not None and x.dtype.kind == "c":
            raise TypeError(f"x holds complex numbers: {what} are real.")
        x = x.tolist()
    try:
        return [_real(v, what) for v in x]
    except TypeError:
        raise TypeError(f"x must be a sequence of {what}, one per component; got {x!r}.") from None


def _is_sequence_like(x: Any) -> bool:
    return hasattr(x, "__len__") and hasattr(x, "__iter__")


def _real(value: Any, what: str) -> float:
    if value.__class__ is float:
        return value
    if isinstance(value, (str, bytes, complex)) or _is_truth(value):
        raise TypeError(f"{value!r} is not one of the {what}: give numbers.")
    return _number(f"one of the {what}", value)


def _from_mapping(x: Mapping, names: Sequence[str], what: str) -> list[float]:
    values = [0.0] * len(names)
    for position, value in zip(mapping_positions(list(x.keys()), names), x.values()):
        values[position] = _real(value, what)
    return values


def mapping_positions(keys: Sequence[Any], names: Sequence[str]) -> list[int]:
    """The component position of each key of a mapping (or each column of a table) of fractions,
    by any spelling the table takes; a component given twice, under two spellings, is an error."""
    positions: list[int] = []
    for key in keys:
        position = component_position(key, names)
        if position in positions:
            raise ValueError(f"x gives {names[position]} twice (as {key!r} too).")
        positions.append(position)
    return positions


def component_position(key: Any, names: Sequence[str]) -> int:
    """The position of a component among names, by any spelling the table takes."""
    wanted = _canonical(key)
    for position, name in enumerate(names):
        if wanted in (name.strip().lower(), _canonical(name)):
            return position
    raise KeyError(f"x names {key!r}, which is not a component of this mixture ({', '.join(names)}).")


def _canonical(name: Any) -> str:
    text = str(name)
    found = _table.find(text)  # no close-match search for a name of the caller's own
    return found.lower() if found is not None else text.strip().lower()


def fractions(values: list[float], names: Sequence[str], basis: str = "mole") -> list[float]:
    """One composition checked: one finite, non-negative fraction per component, summing to 1
    within 1e-6 (per cent named as the slip); never normalised."""
    what = fraction_word(basis)
    if len(values) != len(names):
        raise ValueError(f"x holds {len(values)} {what}, but the mixture has {len(names)} "
                         f"components ({', '.join(names)}).")
    total = 0.0
    for name, value in zip(names, values):
        if not (value >= 0.0 and math.isfinite(value)):
            raise ValueError(f"the {what[:-1]} of {name} is {value!r}: {what} must be finite and not negative.")
        total += value
    if abs(total - 1.0) > FRACTION_TOLERANCE:
        if abs(total - 100.0) <= 1.0:
            raise ValueError(f"the {what} sum to {total!r}: that looks like per cent; give {what} (per cent / 100), "
                             "which sum to 1.")
        raise ValueError(f"the {what} sum to {total!r}, more than {FRACTION_TOLERANCE:g} off 1 (per cent, which sums "
                         f"to 100, is the usual slip); give fractions that sum to 1: they are not normalised for you.")
    return values


def mole_fractions_of_mass(w: Sequence[float], M: Sequence[float]) -> list[float]:
    """Mole fractions x_i = (w_i / M_i) / sum_j (w_j / M_j) of mass fractions w (M in kg/mol),
    in plain loops, in component order."""
    moles = [wi / Mi for wi, Mi in zip(w, M)]
    total = 0.0
    for amount in moles:
        total += amount
    return [amount / total for amount in moles]


def composition(x: Any, names: Sequence[str], M: Sequence[float], basis: str) -> list[float]:
    """Mole fractions, checked, from a composition as a user writes it."""
    choice("basis", basis, BASIS_CHOICES)
    values = fractions(composition_values(x, names, basis), names, basis)
    return mole_fractions_of_mass(values, M) if basis == "mass" else values


def whole_number(count: Any) -> Optional[int]:
    """The int of an integer of any kind (int, numpy's, anything with ``__index__``); None for
    a bool, a float or anything else."""
    if _is_truth(count) or not hasattr(type(count), "__index__"):
        return None
    try:
        return operator_index(count)
    except TypeError:
        return None


def workers(count: Any) -> int:
    found = whole_number(count)
    if found is None or found < 1:
        raise ValueError(f"workers must be a whole number of at least 1, not {count!r}.")
    return found


def components_once(given: Sequence[str], substances: Sequence[Any]) -> None:
    """No substance twice in a record: `substances` holds what identifies each component (its
    name in the table, or its six constants), in the order of the names `given`."""
    seen: dict[Any, str] = {}
    for name, substance in zip(given, substances):
        if substance in seen:
            why = f" ({substance})" if isinstance(substance, str) else " (the same constants)"
            raise ValueError(f"{seen[substance]!r} and {name!r} name the same component{why}; give each component "
                             "once.")
        seen[substance] = name


def flag(field: str, value: Any) -> bool:
    """A keyword that takes True or False only."""
    if value is True or value is False:
        return value
    raise TypeError(f"{field} must be True or False, not {value!r}.")
