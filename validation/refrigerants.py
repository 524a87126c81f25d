"""Refrigerant numbers of the component table's halocarbons, for validation/component_table.py.

ANSI/ASHRAE Standard 34's rule for the methane and ethane series (saturated halocarbons of one
or two carbons): R-(C-1)(H+1)(F), the first digit dropped when zero, chlorine filling the
remaining places, then B and the count of bromine atoms, I and the count of iodine atoms. Of the
ethane series' isomers the most symmetric takes no letter and the others a, b, c in order of
growing asymmetry, measured as the difference of the atomic masses bonded to the two carbons;
an isomer that ties with another is given no number. CoolProp's fluids' names and aliases are
the second source: a number the rule gives must be CoolProp's for the same CAS number where
CoolProp has it, and CoolProp's refrigerant aliases of the table's compounds (the propane
series, the cyclic and the unsaturated ones, which the rule does not number) are added.
"""
import itertools
import re

from validation.structure import Molecule

# Standard atomic weights, g/mol (IUPAC 2021, abridged): only their order matters for the letters.
ATOMIC_MASS = {"H": 1.008, "F": 18.998, "Cl": 35.45, "Br": 79.904, "I": 126.90}
HALOGENS = ("F", "Cl", "Br", "I")
_NUMBER = re.compile(r"^R(?:C|E)?-?\d+[a-zA-Z]*(?:\d*[a-zA-Z]*)*(?:\((?:E|Z)\))?$")


def _isomers(substituents):
    """The distinct ways to share six substituents between two carbons, as sorted pairs of
    sorted triples, with their asymmetry (the difference of the triples' atomic masses)."""
    found = {}
    for first in itertools.combinations(range(6), 3):
        one = tuple(sorted(substituents[k] for k in first))
        two = tuple(sorted(substituents[k] for k in range(6) if k not in first))
        pair = tuple(sorted((one, two)))
        found[pair] = abs(sum(ATOMIC_MASS[a] for a in one) - sum(ATOMIC_MASS[a] for a in two))
    return found


def _isomer_letter(molecule):
    """"" or the letter of an ethane-series isomer, or None when its asymmetry ties another's."""
    carbons = [atom for atom, element in enumerate(molecule.elements) if element == "C"]
    pair = tuple(sorted(tuple(molecule.substituents(carbon)) for carbon in carbons))
    isomers = _isomers([a for triple in pair for a in triple])
    if len(isomers) == 1:
        return ""
    ranked = sorted(isomers.values())
    mine = isomers[pair]
    if ranked.count(mine) > 1:
        return None
    rank = ranked.index(mine)
    return "" if rank == 0 else "abcdefgh"[rank - 1]


def ashrae_number(smiles):
    """The refrigerant number ("R-134a") of a methane- or ethane-series halocarbon, else None."""
    try:
        molecule = Molecule(smiles)
    except ValueError:
        return None
    counts = molecule.formula_counts()
    carbons = counts.get("C", 0)
    if carbons not in (1, 2) or not molecule.is_acyclic_saturated() or set(counts) - {"C", "H", *HALOGENS} \
            or not any(counts.get(h) for h in HALOGENS) or molecule.longest_carbon_chain() != carbons:
        return None
    letter = "" if carbons == 1 else _isomer_letter(molecule)
    if letter is None:
        return None
    digits = f"{carbons - 1}{counts.get('H', 0) + 1}{counts.get('F', 0)}".lstrip("0")
    tail = "".join(f"{symbol[0]}{counts[symbol]}" for symbol in ("Br", "I") if counts.get(symbol))
    return f"R-{digits}{tail}{letter}"


def coolprop_numbers():
    """CAS number -> the refrigerant numbers among CoolProp's fluid names and aliases."""
    import CoolProp.CoolProp as CoolProp

    found = {}
    for fluid in CoolProp.get_global_param_string("FluidsList").split(","):
        cas = CoolProp.get_fluid_param_string(fluid, "CAS")
        spellings = [fluid] + [a.strip() for a in CoolProp.get_fluid_param_string(fluid, "aliases").split(",")]
        numbers = [s for s in spellings if _NUMBER.match(s)]
        if numbers and re.match(r"^\d+-\d\d-\d$", cas):
            found.setdefault(cas, []).extend(numbers)
    # of the spellings of one number, the one with the standard's lower-case isomer letters first
    return {cas: sorted(numbers, key=lambda n: not any(c.islower() for c in n))
            for cas, numbers in found.items()}


def folded_number(number):
    """A refrigerant number in one spelling for comparison: upper case, no hyphen."""
    return number.replace("-", "").upper()


def refrigerant_numbers(cas, smiles, coolprop):
    """(the row's refrigerant numbers, a mismatch sentence or None). The rule's number and
    CoolProp's aliases for the CAS number; a number of the rule that CoolProp gives to another
    CAS number is a mismatch."""
    numbers = []
    rule = ashrae_number(smiles) if smiles else None
    if rule is not None:
        elsewhere = [other for other, theirs in coolprop.items() if other != cas
                     and folded_number(rule) in {folded_number(n) for n in theirs}]
        if elsewhere:
            return [], f"the rule's {rule} is CoolProp's number of {', '.join(elsewhere)}"
        numbers.append(rule)
    for alias in coolprop.get(cas, []):
        if folded_number(alias) not in {folded_number(n) for n in numbers}:
            numbers.append(alias if "-" in alias else re.sub(r"^(R(?:C|E)?)(\d)", r"\1-\2", alias))
    return numbers, None
