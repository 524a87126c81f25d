"""Whether a row of the component table names one compound: its name, CAS number and formula
agree, for validation/component_table.py and the tests over every committed row.

Three checks, each against chemicals' identifier databank (its CAS -> formula and SMILES, and
its name -> CAS lookups):
- formula: chemicals' formula of the CAS number is the row's, and so is the formula counted from
  chemicals' structure (SMILES) of it;
- name: chemicals resolves the row's name to the row's CAS number (a name chemicals does not
  know passes);
- skeleton: a systematic name of a saturated acyclic hydrocarbon or haloalkane ("2-methylbutane",
  "tetraethylmethane", "decafluoro-2-methylpropane") describes a carbon skeleton, its parent
  chain with alkyl branches at their locants, that must be the CAS number's structure's (the
  same numbers of carbon neighbours of its carbons).
A synonym that fails the name or chain check is dropped; a name or formula that fails stops the
generation.
"""
import re

from chemicals.identifiers import search_chemical

from conductivity_tools.spellings import formula_key
from validation import component_names
from validation.structure import Molecule

PARENTS = ["meth", "eth", "prop", "but", "pent", "hex", "hept", "oct", "non", "dec", "undec", "dodec", "tridec",
           "tetradec", "pentadec", "hexadec", "heptadec", "octadec", "nonadec", "eicos"]
_PARENT = re.compile(r"(" + "|".join(sorted(PARENTS, key=len, reverse=True)) + r")ane$")
MULTIPLIERS = {"di": 2, "tri": 3, "tetra": 4, "penta": 5, "hexa": 6}
_BRANCH = re.compile(r"((?:\d+,)*\d+-)?(" + "|".join(MULTIPLIERS) + r")?(" + "|".join(PARENTS[:4]) + r")yl")
HALOCARBON_ELEMENTS = {"C", "H", "F", "Cl", "Br", "I"}


def _molecule(cas):
    chemical = search_chemical(cas)
    try:
        return chemical, Molecule(chemical.smiles) if chemical.smiles else None
    except ValueError:
        return chemical, None


def _resolved(spelling):
    try:
        return search_chemical(spelling).CASs
    except Exception:  # chemicals raises a bare Exception for a name it does not know
        return None


def _named_skeleton(spelling):
    """The carbon skeleton a systematic alkane name describes, as the sorted numbers of carbon
    neighbours of its carbons, or None for a name that is not of that kind."""
    text = spelling.lower().strip()
    if text.startswith("n-"):
        text = text[2:]
    parent = _PARENT.search(text)
    if parent is None or "cyclo" in text or "(" in text or re.search(r"iso|neo|sec|tert|ene|yne", text):
        return None
    chain = PARENTS.index(parent.group(1)) + 1
    neighbours = [[] for _ in range(chain)]
    for k in range(chain - 1):
        neighbours[k].append(k + 1)
        neighbours[k + 1].append(k)
    for match in _BRANCH.finditer(text[:parent.start()]):
        locants = [int(n) for n in match.group(1)[:-1].split(",")] if match.group(1) else []
        if not locants and chain > 1:  # "hexamethylethane": the places are not named
            return None
        for place in (locants or [1] * MULTIPLIERS.get(match.group(2), 1)):
            if not 1 <= place <= chain:
                return None
            start = len(neighbours)
            length = PARENTS.index(match.group(3)) + 1
            neighbours.extend([] for _ in range(length))
            neighbours[place - 1].append(start)
            neighbours[start].append(place - 1)
            for k in range(start, start + length - 1):
                neighbours[k].append(k + 1)
                neighbours[k + 1].append(k)
    return sorted(len(n) for n in neighbours)


def _skeleton(molecule):
    carbons = [atom for atom, element in enumerate(molecule.elements) if element == "C"]
    return sorted(sum(molecule.elements[n] == "C" for n in molecule.bonds[atom]) for atom in carbons)


def chain_mismatch(spelling, molecule, counts):
    """A sentence when a systematic alkane name's carbon skeleton (parent chain and alkyl
    branches at their locants) is not the structure's, else None."""
    if molecule is None or not molecule.is_acyclic_saturated() or set(counts) - HALOCARBON_ELEMENTS:
        return None
    named = _named_skeleton(spelling)
    if named is None or named == _skeleton(molecule):
        return None
    return (f"{spelling!r} names a carbon skeleton of {len(named)} carbons with {named.count(3) + named.count(4)} "
            f"branch points; the structure's has {counts.get('C', 0)} with "
            f"{_skeleton(molecule).count(3) + _skeleton(molecule).count(4)}")


def mismatches(row):
    """The sentences of the name and formula checks a row fails (empty for a sound row)."""
    chemical, molecule = _molecule(row["CAS"])
    found = []
    counts = dict(formula_key(row["formula"]) or ())
    if chemical.formula != row["formula"]:
        found.append(f"formula of {row['name']} ({row['CAS']}): chemicals' is {chemical.formula}, the row's "
                     f"{row['formula']}")
    isotopes = re.search(r"\[\d", chemical.smiles or "")  # the formula counts deuterium as D, the SMILES as [2H]
    if molecule is not None and not isotopes and molecule.formula_counts() != counts:
        found.append(f"formula of {row['name']} ({row['CAS']}): its structure {chemical.smiles} counts "
                     f"{molecule.formula_counts()}")
    resolved = _resolved(row["name"])
    if resolved is not None and resolved != row["CAS"]:
        found.append(f"name {row['name']!r} is chemicals' {resolved}, the row's CAS number {row['CAS']}")
    chain = chain_mismatch(row["name"], molecule, counts)
    if chain:
        found.append(f"name of {row['CAS']}: {chain}")
    return found


def checked_synonyms(row):
    """(the row's synonyms that pass the name and chain checks, sentences for those dropped)."""
    _, molecule = _molecule(row["CAS"])
    counts = dict(formula_key(row["formula"]) or ())
    kept, dropped = [], []
    for spelling in (s for s in row["synonyms"].split(";") if s):
        resolved = _resolved(spelling)
        chain = chain_mismatch(spelling, molecule, counts)
        refrigerant = re.match(r"^(R|HFC|HCFC|CFC|HFO|HCFO|PFC|HC)(C|E)?-?\d", spelling)
        if (resolved is not None and resolved != row["CAS"] and not refrigerant
                and spelling not in component_names.curated(row["CAS"])):  # a curated spelling has its own source
            dropped.append(f"synonym {spelling!r} of {row['name']} dropped: chemicals' {resolved}")
        elif chain:
            dropped.append(f"synonym of {row['name']} dropped: {chain}")
        else:
            kept.append(spelling)
    return kept, dropped
