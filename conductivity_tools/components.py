"""Component constants by name, read from components.csv beside this file (the one copy of the
table; the examples, the benchmarks and the C++ tests read it too).

Critical temperature Tc (K), critical molar volume Vc (m3/mol), critical compressibility
factor Zc, acentric factor omega, molar mass M (kg/mol) and normal boiling temperature Tb (K)
from Poling, Prausnitz and O'Connell, The Properties of Gases and Liquids, 5th ed., Appendix A;
Cv is the ideal-gas isochoric heat capacity near 300 K (Cp of the same source minus R),
J/(mol K). The 2-methylbutane row carries the constants of the published worked example.
"""
import csv
import os

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "components.csv")
COLUMNS = ["Tc", "Vc", "Zc", "omega", "M", "Tb", "Cv"]


def _read_table(path):
    with open(path, newline="") as table:
        rows = list(csv.DictReader(line for line in table if not line.startswith("#")))
    components = {row["name"]: tuple(float(row[column]) for column in COLUMNS) for row in rows}
    ranked = sorted((int(row["natural_gas"]), row["name"]) for row in rows if row["natural_gas"])
    return components, [name for _, name in ranked]


# name -> (Tc, Vc, Zc, omega, M, Tb, Cv); and a natural gas and its heavier tail, in the order
# used for mixtures of 1 to 20 components.
COMPONENTS, NATURAL_GAS_ORDER = _read_table(TABLE)


def constants(names):
    """The six constructor lists and the Cv list for the named components, in order."""
    rows = [COMPONENTS[name] for name in names]
    return [[row[column] for row in rows] for column in range(7)]


def natural_gas(n):
    """Names and mole fractions of an n-component natural-gas-like mixture (fractions sum to 1)."""
    names = NATURAL_GAS_ORDER[:n]
    weights = [0.85 ** k for k in range(n)]
    total = 0.0
    for weight in weights:  # in order, as the C++ tests do; sum() compensates from Python 3.12 on
        total += weight
    return names, [w / total for w in weights]
