"""Component constants by name, read from components.csv beside this file (the one copy of the
table; the examples, the benchmarks and the C++ tests read it too).

Critical temperature Tc (K), critical molar volume Vc (m3/mol), critical compressibility
factor Zc, acentric factor omega, molar mass M (kg/mol) and normal boiling temperature Tb (K)
from Poling, Prausnitz and O'Connell, The Properties of Gases and Liquids, 5th ed., Appendix A;
Cv is the ideal-gas isochoric heat capacity near 300 K (Cp of the same source minus R),
J/(mol K). The 2-methylbutane row carries the constants of the published worked example.
Each row also holds the CAS registry number and the ideal-gas heat capacity polynomial of the
same appendix with its valid temperature range (transcribed from chemicals'
``heat_capacity.Cp_data_Poling``), which `Mixture.from_names` uses for Cp(T).
"""
import csv
import difflib
import os
from collections.abc import Sequence
from typing import Optional

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "components.csv")
COLUMNS = ["Tc", "Vc", "Zc", "omega", "M", "Tb", "Cv"]
CP_COLUMNS = ["Cp_a0", "Cp_a1", "Cp_a2", "Cp_a3", "Cp_a4"]


class UnknownComponentError(KeyError):
    """A component name the table does not hold; the message lists the close matches."""

    def __str__(self) -> str:  # KeyError would show the message in quotes
        return str(self.args[0])


def _optional(text: str) -> Optional[float]:
    return float(text) if text else None


def _read_table(path):
    with open(path, newline="") as table:
        rows = list(csv.DictReader(line for line in table if not line.startswith("#")))
    components = {row["name"]: tuple(float(row[column]) for column in COLUMNS) for row in rows}
    ranked = sorted((int(row["natural_gas"]), row["name"]) for row in rows if row["natural_gas"])
    cas = {row["name"]: row["CAS"] for row in rows}
    heat_capacity = {row["name"]: (_optional(row["Cp_Tmin"]), _optional(row["Cp_Tmax"]),
                                   tuple(float(row[column]) for column in CP_COLUMNS)) for row in rows}
    return components, [name for _, name in ranked], cas, heat_capacity


# name -> (Tc, Vc, Zc, omega, M, Tb, Cv); and a natural gas and its heavier tail, in the order
# used for mixtures of 1 to 20 components.
# CAS: name -> registry number. IDEAL_GAS_CP: name -> (Tmin, Tmax, (a0, a1, a2, a3, a4)) of
# Cp/R = a0 + a1 T + a2 T^2 + a3 T^3 + a4 T^4, T in K (Tmin, Tmax None: valid at every T).
COMPONENTS, NATURAL_GAS_ORDER, CAS, IDEAL_GAS_CP = _read_table(TABLE)
_BY_LOWER_CASE: dict[str, str] = {name.lower(): name for name in COMPONENTS}


def table_name(name: str) -> str:
    """The table's name of a component, matched without regard to case.

    Parameters
    ----------
    name : str
        Component name, e.g. ``"methane"`` or ``"Carbon dioxide"``.

    Returns
    -------
    str
        The name as the table spells it.

    Raises
    ------
    UnknownComponentError
        A KeyError subclass, when the table has no such component; the message lists close
        matches.
    """
    found = _BY_LOWER_CASE.get(str(name).strip().lower())
    if found is not None:
        return found
    close = difflib.get_close_matches(str(name).strip().lower(), list(_BY_LOWER_CASE), n=3, cutoff=0.6)
    hint = (f"close matches: {', '.join(_BY_LOWER_CASE[c] for c in close)}" if close
            else f"the table holds: {', '.join(sorted(COMPONENTS))}")
    raise UnknownComponentError(f"no component {name!r} in the component table; {hint}.")


def constants(names: Sequence[str]) -> list[list[float]]:
    """The six constructor lists and the Cv list for the named components, in order."""
    rows = [COMPONENTS[name] for name in names]
    return [[row[column] for row in rows] for column in range(7)]


def natural_gas(n: int) -> tuple[list[str], list[float]]:
    """Names and mole fractions of an n-component natural-gas-like mixture (fractions sum to 1)."""
    names = NATURAL_GAS_ORDER[:n]
    weights = [0.85 ** k for k in range(n)]
    total = 0.0
    for weight in weights:  # in order, as the C++ tests do; sum() compensates from Python 3.12 on
        total += weight
    return names, [w / total for w in weights]
