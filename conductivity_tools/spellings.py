"""How a component's name may be written: spellings folded for matching, and formulas in any
element order ("HF" and "FH", "CH3OH" and "CH4O" are one formula)."""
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
    """A spelling in lower case without blanks, hyphens and underscores: "Carbon-Dioxide" and
    "carbon dioxide" fold to "carbondioxide"."""
    # str.split() splits at what the pattern's \s matches (str.isspace), without importing re
    return "".join(str(spelling).split()).replace("-", "").replace("_", "").lower()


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


def formula_keys(text: str) -> list[tuple[tuple[str, int], ...]]:
    """The formula as written, then in capitals ("co2" -> "CO2"), as far as either is a formula."""
    keys = [formula_key(text), formula_key(text.upper())]
    return [key for k, key in enumerate(keys) if key is not None and key not in keys[:k]]
