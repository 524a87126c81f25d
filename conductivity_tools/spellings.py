"""How a component's name may be written: spellings folded for matching, and formulas in any
element order ("HF" and "FH", "CH3OH" and "CH4O" are one formula). A formula is read as written
where its capitals make one of real element symbols ("Co" is cobalt, "CO" carbon monoxide, "Cs2"
dicaesium); a text in one case ("co2", "hcl", "HCL") is read in every way it splits into element
symbols, and `components` takes the one reading that is a row (several: refused with them)."""
from __future__ import annotations

TYPE_CHECKING = False  # typing and functools stay unimported at run time (see _light)
if TYPE_CHECKING:
    from functools import cache
    from typing import Optional
else:
    from ._light import cache

# No spelling of a table row is longer than this (characters): a longer text is no component's,
# and is not folded, parsed as a formula or compared for close matches.
LONGEST_SPELLING = 200
# Close matches are sought only for a text up to this long (characters), which bounds difflib's
# work; an error message shows at most this many of its characters.
SUGGESTION_LENGTH = 40


@cache
def _patterns():
    """(separators, a formula, one element and its count): compiled at the first lookup, not at import."""
    import re

    return re.compile(r"[\s\-_]+"), re.compile(r"(?:[A-Z][a-z]?\d*)+"), re.compile(r"([A-Z][a-z]?)(\d*)")


def shown(text: str) -> str:
    """A text for an error message: its repr, cut after SUGGESTION_LENGTH characters."""
    text = str(text)
    return repr(text) if len(text) <= SUGGESTION_LENGTH else repr(text[:SUGGESTION_LENGTH]) + "…"


def folded(spelling: str) -> str:
    """A spelling in lower case without blanks, hyphens and underscores, British "sulph" as
    "sulf": "Carbon-Dioxide" and "carbon dioxide" fold to "carbondioxide", "sulphur dioxide" to
    "sulfurdioxide"."""
    # str.split() splits at what the pattern's \s matches (str.isspace), without importing re
    return "".join(str(spelling).split()).replace("-", "").replace("_", "").lower().replace("sulph", "sulf")


def formula_key(text: str) -> Optional[tuple[tuple[str, int], ...]]:
    """The element counts of a formula such as "CH3OH", sorted by element, or None when the text
    is not a formula of element symbols and counts."""
    text = text.strip()
    _, formula, element = _patterns()
    if not formula.fullmatch(text):
        return None
    counts: dict[str, int] = {}
    for symbol, count in element.findall(text):
        counts[symbol] = counts.get(symbol, 0) + (int(count) if count else 1)
    return tuple(sorted(counts.items()))


# The element symbols (and D for deuterium, as the table's formulas write it): a formula is read
# only from these, so that "MEK" or "HCL" is no formula of imaginary elements.
ELEMENTS = frozenset("""H He Li Be B C N O F Ne Na Mg Al Si P S Cl Ar K Ca Sc Ti V Cr Mn Fe Co Ni Cu Zn Ga Ge As Se
Br Kr Rb Sr Y Zr Nb Mo Tc Ru Rh Pd Ag Cd In Sn Sb Te I Xe Cs Ba La Ce Pr Nd Pm Sm Eu Gd Tb Dy Ho Er Tm Yb Lu Hf Ta
W Re Os Ir Pt Au Hg Tl Pb Bi Po At Rn Fr Ra Ac Th Pa U Np Pu Am Cm Bk Cf Es Fm Md No Lr Rf Db Sg Bh Hs Mt Ds Rg Cn
Nh Fl Mc Lv Ts Og D""".split())


def written_formula_key(text: str) -> Optional[tuple[tuple[str, int], ...]]:
    """The element counts of a formula read as written, its capitals marking where each element
    symbol starts ("Co" cobalt, "CO" carbon monoxide), or None when it is not one of real symbols."""
    key = formula_key(text)
    return key if key is not None and all(symbol in ELEMENTS for symbol, _ in key) else None


def _readings(letters: str) -> list[list[str]]:
    """Every way a text of letters and digits in one case splits into element symbols and counts,
    as the symbols' sequences with the counts attached ("hcl": [["H", "Cl"]])."""
    if not letters:
        return [[]]
    if letters[0].isdigit():  # a count belongs to the symbol before it
        return []
    found = []
    for size in (1, 2):
        symbol = letters[:size].capitalize()
        if len(letters) < size or not letters[:size].isalpha() or symbol not in ELEMENTS:
            continue
        rest = letters[size:]
        digits = rest[:len(rest) - len(rest.lstrip("0123456789"))]
        for tail in _readings(rest[len(digits):]):
            found.append([symbol + digits] + tail)
    return found


def formula_keys(text: str) -> list[tuple[tuple[str, int], ...]]:
    """The formulas a text is read as: as written where its capitals make one of real element
    symbols ("CO2", "Co", "Cs2"); else, for a text in one case ("co2", "hcl", "HCL", "NACL"), every
    way it splits into element symbols ("co" is CO or Co, and both are returned); else none."""
    text = text.strip()
    written = written_formula_key(text)
    if written is not None:
        return [written]
    letters = text.lower()
    if not (text == letters or text == text.upper()) or len(text) > 40 or not letters.isalnum():
        return []
    keys = []
    for reading in _readings(letters):
        key = formula_key("".join(reading))
        if key is not None and key not in keys:
            keys.append(key)
    return keys
