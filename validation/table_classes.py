"""The class of each component of the package's table, from named sources: the dipole moment
of chemicals' dipole databank (CCCBDB, then Muller, Poling, PSI4 2022A), the formula and the
name. One class per component, by the first rule that holds:

    quantum            H2, HD, D2, He (both isotopes), Ne: de Boer parameter above about 0.5
    monatomic          the other noble gases (one atom of He, Ne, Ar, Kr, Xe, Rn)
    hydrogen-bonding   alcohols, amines, acids, water (and D2O), and the N-H, O-H, F-H hydrides
                       ammonia, hydrazine, hydrogen fluoride, hydrogen peroxide
    halocarbon         carbon with fluorine, chlorine, bromine or iodine
    polar              dipole moment of 1 D or more
    the gas classes of validation.grids.GAS_CLASSES for the fluids they name; else by formula:
    light hydrocarbons (C1-C4), aromatics (a benzene ring by name), heavy hydrocarbons (C5 and
    up), simple gases (up to five atoms, no carbon-hydrogen chain), other.

Halocarbons come before polar: chemicals' databank has no dipole moment for R134a or R123, and a
polar-first rule would split the refrigerants by the gaps of a databank. The dipole moment stays
a column of its own (`polar`), so figures can be cut by it too.
"""
import csv
import re

from validation import grids

TABLE_COLUMNS = ["name", "CAS", "formula", "coolprop", "conductivity_model", "dipole_D", "dipole_source",
                 "polar", "hydrogen_bonding", "quantum", "monatomic", "halocarbon", "class",
                 "Tc", "Vc", "Zc", "omega", "M", "Tb"]
POLAR_DIPOLE_D = 1.0  # debye: polar at or above
DIPOLE_SOURCES = ("CCCBDB", "MULLER", "POLING", "PSI4_2022A")
QUANTUM_CAS = {"1333-74-0": "H2", "13983-20-5": "HD", "7782-39-0": "D2", "7440-59-7": "He",
               "14762-55-1": "3He", "7440-01-9": "Ne"}
NOBLE_ELEMENTS = {"He", "Ne", "Ar", "Kr", "Xe", "Rn"}
HYDROGEN_BONDED_HYDRIDES = {"7664-41-7", "302-01-2", "7664-39-3", "7722-84-1", "7732-18-5", "7789-20-0"}
HALOGENS = {"F", "Cl", "Br", "I"}
AROMATIC_WORDS = ("benz", "toluene", "xylene", "naphthal", "styrene", "cumene", "mesitylene", "phenyl",
                  "biphenyl", "indan", "tetralin", "anthracene", "phenanthrene", "pyrene", "cymene")
# Alcohols (-ol, not -olane/-ole rings), amines, acids.
HYDROGEN_BONDING_NAME = re.compile(r"(?:[a-z]ol\b|alcohol|amine\b|amino|\bacid\b|glycol)")
# The existing gas classes, by the table's CAS numbers of CoolProp's fluids (validation.grids names them).


def elements(formula):
    """Element -> count of a Hill formula ("C2H6O", "[3He]" counts as He)."""
    found = {}
    for symbol, count in re.findall(r"([A-Z][a-z]?)(\d*)", formula.replace("[3He]", "He")):
        found[symbol] = found.get(symbol, 0) + (int(count) if count else 1)
    return found


def dipole(cas):
    """(dipole moment in debye, databank) from chemicals, the first databank that holds it; (None, '')."""
    import chemicals.dipole

    for method in DIPOLE_SOURCES:
        if method in chemicals.dipole.dipole_moment_methods(cas):
            return chemicals.dipole.dipole_moment(cas, method=method), method
    return None, ""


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


def flags(row, dipole_D):
    """The class flags of one table row (its name, CAS, formula) and its dipole moment."""
    counts = elements(row["formula"])
    name = row["name"].lower()
    noble = len(counts) == 1 and set(counts) <= NOBLE_ELEMENTS and sum(counts.values()) == 1
    return {"quantum": row["CAS"] in QUANTUM_CAS, "monatomic": noble,
            "hydrogen_bonding": row["CAS"] in HYDROGEN_BONDED_HYDRIDES
            or ("C" in counts and bool(HYDROGEN_BONDING_NAME.search(name)) and ("O" in counts or "N" in counts)),
            "halocarbon": "C" in counts and bool(HALOGENS & set(counts)),
            "polar": dipole_D is not None and dipole_D >= POLAR_DIPOLE_D}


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


def class_of(row, marks, gas_classes):
    for name in ("quantum", "monatomic", "hydrogen_bonding", "halocarbon", "polar"):
        if marks[name]:
            return name.replace("_", "-")
    return gas_classes.get(row["CAS"]) or formula_class(row)


def table_rows(path):
    with open(path, newline="") as table:
        return list(csv.DictReader(line for line in table if not line.startswith("#")))


def rows(table_path):
    """One row per component of the table: its CoolProp fluid and conductivity model, dipole
    moment, flags, class and the table's six constants (as the table writes them)."""
    fluids = coolprop_fluids()
    gas_classes = gas_class_by_cas(fluids)
    out = []
    for row in table_rows(table_path):
        dipole_D, source = dipole(row["CAS"])
        marks = flags(row, dipole_D)
        fluid = fluids.get(row["CAS"], "")
        out.append(dict({name: row[name] for name in ("name", "CAS", "formula", "Tc", "Vc", "Zc", "omega", "M", "Tb")},
                        coolprop=fluid, conductivity_model=conductivity_model(fluid), dipole_D=dipole_D,
                        dipole_source=source, **{k: int(v) for k, v in marks.items()},
                        **{"class": class_of(row, marks, gas_classes)}))
    return out
