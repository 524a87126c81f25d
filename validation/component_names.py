"""Names, synonyms and scope marks of the component table's rows, for validation/component_table.py.

The appendix names a compound as "2,2,4-trimethylpentane (isooctane) " or "1,1,1,2-tetrafluoroethane
(R-134a) ": a systematic name, sometimes a common one in parentheses, trailing blanks, line-break
hyphens ("1,2-dichloro-1,1,2,2- tetrafluoroethane"). The table's name is the common name where it is
a plain word (isooctane, acetone, o-xylene), the systematic name otherwise (refrigerant numbers and
names with locants such as "3,4 xylenol" stay synonyms); every other spelling becomes a synonym.
"""
import re

from conductivity_tools.spellings import folded as normal  # the package matches names so

# Hydrogen, deuterium hydride, deuterium, helium (both isotopes) and neon: quantum effects on their
# transport properties at low temperatures are outside a corresponding-states method with a
# classical reference fluid.
QUANTUM = {"1333-74-0", "13983-20-5", "7782-39-0", "7440-59-7",
           "14762-55-1", "7440-01-9"}
# Hydrogen-bonded, strongly polar fluids whose conductivities the nonpolar corresponding-states
# and liquid correlations are not made for: water and heavy water, ammonia and its deuterated form,
# hydrogen fluoride, hydrazine. Methanol and ethanol are not marked: the accuracy map covers them.
POLAR = {"7732-18-5", "7789-20-0", "7664-41-7", "13550-49-7", "7664-39-3", "302-01-2"}
# The noble gases: no internal degrees of freedom, Cp = 2.5 R.
MONATOMIC = {"7440-37-1", "7440-59-7", "14762-55-1", "7440-01-9", "7439-90-9", "7440-63-3",
             "10043-92-2"}

# Rows whose source names another compound than its registry number and constants are: the
# appendix (and chemicals' synonyms after it) calls 355-25-9 "decafluoro-2-methylpropane", the
# branched isomer (perfluoroisobutane, 354-92-7); 355-25-9, its constants and both its Cp sources
# are those of the straight-chain n-perfluorobutane. The source's name is left out of the synonyms.
NAME_CORRECTIONS = {"355-25-9": ("decafluorobutane", ["perfluorobutane", "n-perfluorobutane", "perfluoro-n-butane"])}

# Spellings engineers use that neither the appendix nor chemicals gives, by CAS number.
CURATED_SYNONYMS = {
    "106-97-8": ["butane"],
    "75-28-5": ["iso-butane", "i-butane", "2-methylpropane"],
    "78-78-4": ["isopentane", "iso-pentane", "i-pentane"],
    "463-82-1": ["neo-pentane"],
    "109-66-0": ["pentane"],
    "110-54-3": ["hexane"],
    "142-82-5": ["heptane"],
    "111-65-9": ["octane"],
    "540-84-1": ["iso-octane"],
    "74-85-1": ["ethene"],
    "115-07-1": ["propene"],
    "56-23-5": ["tetrachloromethane"],
    "67-56-1": ["methyl alcohol"],
    "64-17-5": ["ethyl alcohol"],
    "7732-18-5": ["steam"],
    "7789-20-0": ["heavy water"],
    "7783-06-4": ["sulfur hydride"],
}
# Straight-chain alkanes the appendix names without the "n-" that the table's lighter ones carry.
N_ALKANES = {"nonane", "decane", "undecane", "dodecane", "tridecane", "tetradecane", "pentadecane",
             "hexadecane", "heptadecane", "octadecane", "nonadecane", "eicosane"}

# chemicals' common names that would mislead as synonyms: aqueous solutions, a class of compounds,
# a name of the cis/trans mixture, a formula in words.
MISLEADING = {"hydrochloric acid", "hydrofluoric acid", "disulfides", "decalin", "nitrogen oxide (n2o4)"}

_PARENTHESIS = re.compile(r"^(?P<main>.*?)\s*\(\s*(?P<aside>[^()]*?)\s*\)\s*$")
_REFRIGERANT = re.compile(r"^R-\d")


def cleaned(text):
    """The appendix's text without trailing blanks, line-break hyphens or the typewriter prime."""
    text = re.sub(r"\s+", " ", text.strip())
    text = re.sub(r"(?<=[-,]) ", "", text)  # "1,2,2- trifluoroethane", "N, N-dimethyl..."
    if text[:1].isupper() and text[1:].islower():  # "Fluorine"
        text = text.lower()
    return text.replace("`", "'")


def split_name(appendix_name):
    """(table name, [other spellings]) of one appendix name."""
    text = cleaned(appendix_name)
    match = _PARENTHESIS.match(text)
    if match is None:
        return text, []
    main, aside = match.group("main"), match.group("aside")
    if _REFRIGERANT.match(aside) or any(character.isdigit() for character in aside):
        return main, [aside]
    return aside, [main]


def synonyms(cas, name, spellings, formula):
    """The row's synonyms: every spelling that folds to neither its name, its formula nor a
    spelling already kept, in the order given, then the curated ones."""
    seen = {normal(name), normal(formula), normal(cas)}
    kept = []
    extra = list(CURATED_SYNONYMS.get(cas, []))
    if name in N_ALKANES:
        extra.append("n-" + name)
    for spelling in list(spellings) + extra:
        if spelling and normal(spelling) not in seen:
            seen.add(normal(spelling))
            kept.append(spelling)
    return kept


def common_name(chemical_name):
    """chemicals' common name in lower case, or None for its inverted index names ("methane,
    chlorotrifluoro-"), refrigerant trade names such as "HCFC 124" and the misleading ones."""
    if not chemical_name or re.search(r",\s", chemical_name) or re.match(r"^[A-Z]{2,}", chemical_name):
        return None
    return None if chemical_name.lower() in MISLEADING else chemical_name.lower()


# Quantum fluids: a de Boer parameter h / (sigma sqrt(m epsilon)) above about 0.5 (de Boer 1948:
# helium 2.6, hydrogen 1.7, deuterium 1.2, neon 0.59; argon 0.19), where quantum effects reach the
# transport properties; the table's such fluids are QUANTUM above.
DIPOLE_POLAR = 1.0  # debye: a dipole moment from this on marks a component polar
# An H-bond donor: a hydrogen on nitrogen, oxygen or fluorine (alcohols, phenols, acids, amines,
# amides, water, ammonia, hydrogen fluoride, hydrazine).
DONOR_ELEMENTS = {"N", "O", "F"}
NOBLE_GASES = {"He", "Ne", "Ar", "Kr", "Xe", "Rn"}
HALOGENS = {"F", "Cl", "Br", "I"}


def class_marks(cas, formula_counts, molecule, dipole):
    """The class columns of a row: polar (dipole moment in debye, or None when unknown),
    hydrogen_bonding (from the structure, a Molecule or None), quantum, monatomic, halocarbon
    (from the formula's element counts) as "1", "0" or "" for unknown."""
    def mark(value):
        return "" if value is None else ("1" if value else "0")

    return {"polar": mark(None if dipole is None else dipole >= DIPOLE_POLAR),
            "hydrogen_bonding": mark(None if molecule is None else molecule.hydrogen_on(DONOR_ELEMENTS)),
            "quantum": mark(cas in QUANTUM),
            "halocarbon": mark("C" in formula_counts and bool(HALOGENS & set(formula_counts)))}


def not_for(cas):
    """The reason word of a component the method is not for ("quantum", "polar"), or ""."""
    if cas in QUANTUM:
        return "quantum"
    if cas in POLAR:
        return "polar"
    return ""
