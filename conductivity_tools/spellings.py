"""How a component's name may be written: spellings folded for matching, and formulas in any
element order ("HF" and "FH", "CH3OH" and "CH4O" are one formula). A formula is read as written
where its capitals make one of real element symbols ("Co" is cobalt, "CO" carbon monoxide, "Cs2"
dicaesium); a text in one case ("co2", "hcl", "HCL") is read in every way it splits into element
symbols, and `components` takes the one reading that is a row (several: refused with them)."""
from __future__ import annotations

TYPE_CHECKING = False  # typing and functools stay unimported at run time (see _light)
if TYPE_CHECKING:
    from collections.abc import Sequence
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


# Close matches: a known form of a row is ranked by the edits that turn the text into it, a
# transposition of neighbours costing a little less than another edit (the letters typed, two
# swapped: "MEDA" is MDEA before MEA), and a text that starts a known form, or a known form it
# starts with, costing half an edit per character the two differ in length ("methan" is methane,
# "MEK2" MEK). Equal costs are ordered by difflib's similarity ratio, then alphabetically.
TRANSPOSITION_COST = 0.9  # edits
PREFIX_TAIL_COST = 0.5    # edits per character past the shorter of a text and the form it starts
SHORTEST_PREFIX = 3       # characters: a shorter text or form starts too many others to tell one
DIFFLIB_CANDIDATES = 40   # forms difflib offers for ranking (its cutoff 0.6 bounds them too)


def edit_cost(text: str, form: str) -> float:
    """Insertions, deletions and substitutions that turn text into form, a transposition of
    neighbouring characters costing TRANSPOSITION_COST (the optimal-string-alignment distance)."""
    before: list[float] = []
    previous = [float(j) for j in range(len(form) + 1)]
    for i in range(1, len(text) + 1):
        current = [float(i)] + [0.0] * len(form)
        for j in range(1, len(form) + 1):
            cost = min(previous[j] + 1.0, current[j - 1] + 1.0,
                       previous[j - 1] + (text[i - 1] != form[j - 1]))
            if i > 1 and j > 1 and text[i - 1] == form[j - 2] and text[i - 2] == form[j - 1]:
                cost = min(cost, before[j - 2] + TRANSPOSITION_COST)
            current[j] = cost
        before, previous = previous, current
    return previous[-1]


def closeness(text: str, form: str) -> float:
    """The cost (edits) of reading text as form: `edit_cost`, or the prefix tail's cost where one
    of the two starts the other and the shorter has at least SHORTEST_PREFIX characters."""
    cost = edit_cost(text, form)
    shorter, longer = sorted((text, form), key=len)
    if len(shorter) >= SHORTEST_PREFIX and longer.startswith(shorter):
        cost = min(cost, PREFIX_TAIL_COST * (len(longer) - len(shorter)))
    return cost


def closest(key: str, forms: Sequence[str]) -> list[str]:
    """The known forms (folded spellings) closest to a folded text, closest first: the ones
    difflib finds similar and the ones the text starts or is started by, by `closeness`, then by
    difflib's ratio, then alphabetically."""
    import difflib  # only for a name the table lacks

    found = difflib.get_close_matches(key, forms, n=DIFFLIB_CANDIDATES, cutoff=0.6)
    if len(key) >= SHORTEST_PREFIX:
        found += [form for form in forms
                  if form.startswith(key) or (len(form) >= SHORTEST_PREFIX and key.startswith(form))]
    similarity = difflib.SequenceMatcher(b=key)  # it analyses its second text once: the key's
    ranked: dict[str, tuple[float, float]] = {}
    for form in found:
        if form not in ranked:
            similarity.set_seq1(form)
            ranked[form] = (closeness(key, form), -similarity.ratio())
    return sorted(ranked, key=lambda form: (*ranked[form], form))
