"""Numbers and units as engineers write them, read once on input into the SI units the
companion computes in (K, Pa, mol/m3).

A number is ASCII as written: digits 0-9, a sign, a point, an exponent, or inf and nan. Python's
``float`` takes more (``30_0``, Arabic-Indic or full-width digits, which read as 300), and a
typed number that only looks like one to a person is refused rather than guessed at.
"""
from __future__ import annotations

import re

TYPE_CHECKING = False  # typing stays unimported at run time (see _light)
if TYPE_CHECKING:
    from typing import Any, Optional

_ASCII_NUMBER = re.compile(r"[+-]?(?:(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?|inf|infinity|nan)",
                           re.ASCII | re.IGNORECASE)


def is_ascii_number(text: str) -> bool:
    """Whether the text (blanks around it allowed) is a number written in ASCII as above."""
    return _ASCII_NUMBER.fullmatch(text.strip()) is not None


def number(text: str) -> float:
    """The float of a number written in ASCII; a ValueError for anything else, its text what
    the number holds that only looks like a digit (`words.number_hint`)."""
    if not is_ascii_number(text):
        from . import words  # words imports the rules, and they the checks of inputs, which read units

        raise ValueError(words.number_hint(text))
    return float(text)
