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
# The spellings engineers type, by the source that uses them, then by CAS number; a spelling given to
# two rows (DMA, C4, C5) is refused with both as candidates. Formulas are never among them, except
# condensed structural ones, which name one isomer.
SOURCES = {
    "ACS": "the abbreviations of the ACS Guide to Scholarly Communication (the ACS Style Guide), "
           "Table of common abbreviations",
    "GPSA": "the GPSA Engineering Data Book, 13th ed.: component shorthand (C1, iC4, nC5, C2=) and the glycols "
            "of dehydration (MEG, DEG, TEG, TREG)",
    "gas treating": "Kohl and Nielsen, Gas Purification, 5th ed.: the amines of gas treating",
    "handbook": "the common names of the CRC Handbook of Chemistry and Physics and of Perry's Chemical "
                "Engineers' Handbook",
    "siloxanes": "the M/D notation of methylsiloxanes (CoolProp's fluid names)",
    "condensed": "condensed structural formulas, which name one isomer",
}
ABBREVIATIONS = {
    "ACS": {
        "67-56-1": ["MeOH"], "64-17-5": ["EtOH"], "67-63-0": ["IPA", "iPrOH", "isopropyl alcohol"],
        "71-23-8": ["n-propanol", "n-PrOH", "n-propyl alcohol"], "71-36-3": ["n-butanol", "n-BuOH"],
        "75-65-0": ["tert-butanol", "t-butanol", "t-BuOH", "tert-butyl alcohol"],
        "78-83-1": ["isobutanol", "isobutyl alcohol"], "78-93-3": ["MEK"],
        "108-10-1": ["MIBK", "methyl isobutyl ketone"], "109-99-9": ["THF"], "75-09-2": ["DCM", "methylene chloride"],
        "1634-04-4": ["MTBE", "methyl tert-butyl ether"], "67-68-5": ["DMSO"], "68-12-2": ["DMF", "dimethylformamide"],
        "872-50-4": ["NMP", "N-methyl-2-pyrrolidone", "N-methylpyrrolidone"],
        "127-19-5": ["DMAc", "DMA", "dimethylacetamide"], "124-40-3": ["DMA"], "141-78-6": ["EtOAc"],
        "64-19-7": ["AcOH"], "60-29-7": ["Et2O"], "115-10-6": ["DME"], "123-91-1": ["dioxane"],
        "75-05-8": ["MeCN"], "121-44-8": ["triethylamine", "Et3N"], "109-89-7": ["diethylamine"],
    },
    "GPSA": {
        "74-82-8": ["C1"], "74-84-0": ["C2"], "74-98-6": ["C3"], "106-97-8": ["nC4", "C4"], "75-28-5": ["iC4", "C4"],
        "109-66-0": ["nC5", "C5"], "78-78-4": ["iC5", "C5"], "463-82-1": ["neoC5"], "110-54-3": ["nC6", "C6"],
        "142-82-5": ["nC7", "C7"], "111-65-9": ["nC8", "C8"], "111-84-2": ["nC9", "C9"], "124-18-5": ["nC10", "C10"],
        "74-85-1": ["C2="], "115-07-1": ["C3="], "107-21-1": ["MEG", "monoethylene glycol"],
        "111-46-6": ["DEG"], "112-27-6": ["TEG"], "112-60-7": ["TREG"],
    },
    "gas treating": {
        "141-43-5": ["MEA", "monoethanolamine"], "111-42-2": ["DEA"], "105-59-9": ["MDEA", "methyldiethanolamine"],
        "110-97-4": ["DIPA"], "929-06-6": ["DGA", "diglycolamine"], "124-68-5": ["AMP"], "110-85-0": ["PZ"],
    },
    "handbook": {
        "75-21-8": ["ethylene oxide", "EO"], "75-56-9": ["PO"], "75-01-4": ["vinyl chloride", "VCM"],
        "74-87-3": ["methyl chloride"], "74-83-9": ["methyl bromide"], "115-11-7": ["isobutylene"],
        "57-55-6": ["propylene glycol", "MPG"], "98-01-1": ["furfural"], "7783-06-4": ["sulfur hydride"],
        "110-82-7": ["cyclohexane"], "100-42-5": ["styrene"], "108-88-3": ["toluol"], "71-43-2": ["benzol"],
    },
    "siloxanes": {
        "107-46-0": ["MM", "HMDSO"], "107-51-7": ["MDM"], "141-62-8": ["MD2M"], "141-63-9": ["MD3M"],
        "556-67-2": ["D4"], "541-02-6": ["D5"], "540-97-6": ["D6"],
    },
    "condensed": {
        "64-17-5": ["C2H5OH", "CH3CH2OH"], "67-56-1": ["CH3OH"], "64-19-7": ["CH3COOH"], "67-64-1": ["CH3COCH3"],
        "108-88-3": ["C6H5CH3"], "115-10-6": ["CH3OCH3"], "60-29-7": ["C2H5OC2H5"], "75-09-2": ["CH2Cl2"],
    },
}


def curated(cas):
    """The spellings of ABBREVIATIONS for a CAS number, in the order of the sources."""
    return [spelling for by_cas in ABBREVIATIONS.values() for spelling in by_cas.get(cas, [])]


# ASHRAE 34's prefixes by composition (the standard's informative annex; the U.S. EPA's SNAP lists write
# HFC-134a, HCFC-22, HFO-1234yf): CFC carbon, chlorine and fluorine; HCFC with hydrogen too; HFC hydrogen
# and fluorine; PFC fluorine alone; HC a hydrocarbon; an unsaturated one's four-digit number (1xxx) takes
# HFO or HCFO. Bromine (halons), ethers (RE-) and cyclic (RC-) numbers keep their R.
_NUMBER = re.compile(r"^R-(?P<number>\d[0-9a-zA-Z()]*)$")


def prefixed_numbers(numbers, counts):
    """The refrigerant numbers with ASHRAE 34's composition prefixes ("R-134a" -> "HFC-134a"),
    from the formula's element counts."""
    elements = set(counts)
    if not numbers or "C" not in elements or elements - {"C", "H", "F", "Cl"}:
        return []
    unsaturated = lambda number: len(re.match(r"\d*", number).group()) == 4 and number.startswith("1")
    found = []
    for spelling in numbers:
        match = _NUMBER.match(spelling)
        if match is None:
            continue
        number = match.group("number")
        if elements == {"C", "H"}:
            prefix = "HC"
        elif unsaturated(number):
            prefix = "HCFO" if "Cl" in elements else "HFO" if "F" in elements and "H" in elements else ""
        elif "Cl" in elements:
            prefix = ("HCFC" if "H" in elements else "CFC") if "F" in elements else ""
        elif "F" in elements:
            prefix = "HFC" if "H" in elements else "PFC"
        else:
            prefix = ""
        if prefix:
            found.append(f"{prefix}-{number}")
    return found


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
    extra = list(CURATED_SYNONYMS.get(cas, [])) + curated(cas)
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
