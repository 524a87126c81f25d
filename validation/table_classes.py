"""The class of each component of the package's table. The marks are the table's own columns
(conductivity_tools/components.csv, written by validation.component_table from named sources,
component_names.class_marks): the dipole moment and its databank in chemicals (dipole,
dipole_source), polar (dipole moment of 1 D or more; empty where no databank has one),
hydrogen_bonding (a hydrogen on N, O or F in chemicals' structure), quantum (de Boer parameter
above about 0.5), halocarbon (carbon with F, Cl, Br or I) and monatomic (the noble gases; 1 or
empty). They are copied here as the table writes them, never derived again.

What the table does not hold is made here: CoolProp's fluid and its conductivity model, and the
single class that groups the map's figures, by the first rule that holds:

    quantum, monatomic, hydrogen-bonding, halocarbon, polar    the table's mark is 1
    the gas classes of validation.grids.GAS_CLASSES for the fluids they name; else by formula:
    light hydrocarbons (C1-C4), aromatics (a benzene ring by name), heavy hydrocarbons (C5 and
    up), simple gases (up to five atoms, no carbon-hydrogen chain), other.

Halocarbons come before polar: chemicals' databank has no dipole moment for R134a or R123, and a
polar-first rule would split the refrigerants by the gaps of a databank. The polar mark stays a
column of its own, so figures can be cut by it too.
"""
import csv
import re

from validation import grids

# The table's class marks, in the order the class rule tries them.
MARKS = ("quantum", "monatomic", "hydrogen_bonding", "halocarbon", "polar")
CONSTANTS = ("Tc", "Vc", "Zc", "omega", "M", "Tb")
AROMATIC_WORDS = ("benz", "toluene", "xylene", "naphthal", "styrene", "cumene", "mesitylene", "phenyl",
                  "biphenyl", "indan", "tetralin", "anthracene", "phenanthrene", "pyrene", "cymene")


def elements(formula):
    """Element -> count of a Hill formula ("C2H6O", "[3He]" counts as He)."""
    found = {}
    for symbol, count in re.findall(r"([A-Z][a-z]?)(\d*)", formula.replace("[3He]", "He")):
        found[symbol] = found.get(symbol, 0) + (int(count) if count else 1)
    return found


def coolprop_fluids():
    """CAS number -> CoolProp fluid name, every fluid CoolProp holds."""
    import CoolProp.CoolProp as CP

    return {CP.get_fluid_param_string(fluid, "CAS"): fluid
            for fluid in CP.get_global_param_string("FluidsList").split(",")}


def conductivity_model(fluid):
    """What CoolProp's transport entry gives for a fluid's conductivity: "dedicated" (a
    correlation of its own, hard-coded or dilute + residual + critical terms), "ECS" (extended
    corresponding states), or "none". Where the entry lists several models the first is the one
    CoolProp uses."""
    import json

    import CoolProp.CoolProp as CP

    if not fluid:
        return "none"
    entry = json.loads(CP.get_fluid_param_string(fluid, "JSON"))
    entry = entry[0] if isinstance(entry, list) else entry
    model = entry.get("TRANSPORT", {}).get("conductivity", {})
    if isinstance(model, list):
        model = model[0] if model else {}
    if not model:
        return "none"
    return "ECS" if model.get("type") == "ECS" else "dedicated"


def gas_class_by_cas(fluids):
    """CAS -> class for the fluids validation.grids puts in a gas class."""
    by_fluid = {fluid: cas for cas, fluid in fluids.items()}
    return {by_fluid[fluid]: name for name, members in grids.GAS_CLASSES.items() for fluid in members
            if fluid in by_fluid}


def formula_class(row):
    """The hydrocarbon classes and the simple gases by formula, for rows grids does not name."""
    counts = elements(row["formula"])
    name = row["name"].lower()
    if set(counts) == {"C", "H"}:
        if any(word in name for word in AROMATIC_WORDS):
            return "aromatics"
        return "light hydrocarbons" if counts["C"] <= 4 else "heavy hydrocarbons"
    if sum(counts.values()) <= 5 and not ("C" in counts and "H" in counts):
        return "simple gases"
    return "other"


def class_of(row, gas_classes):
    """The class of a row that carries the table's marks ("1" marked; "0" or empty not)."""
    for mark in MARKS:
        if row[mark] == "1":
            return mark.replace("_", "-")
    return gas_classes.get(row["CAS"]) or formula_class(row)


def table_rows(path):
    with open(path, newline="") as table:
        return list(csv.DictReader(line for line in table if not line.startswith("#")))


def rows(table_path):
    """One row per component of the table: its name, CAS, formula, the table's dipole moment,
    databank and marks, its CoolProp fluid and conductivity model, its class and the table's six
    constants (all the table's columns as the table writes them)."""
    fluids = coolprop_fluids()
    gas_classes = gas_class_by_cas(fluids)
    out = []
    for row in table_rows(table_path):
        fluid = fluids.get(row["CAS"], "")
        out.append(dict({name: row[name] for name in ("name", "CAS", "formula") + CONSTANTS + MARKS},
                        dipole_D=row["dipole"], dipole_source=row["dipole_source"], coolprop=fluid,
                        conductivity_model=conductivity_model(fluid), **{"class": class_of(row, gas_classes)}))
    return out
