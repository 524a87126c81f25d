"""What the command line says on standard error, and its refusal of bad input."""
import contextlib
import sys
from typing import Optional

from .limits import UNITS


class BadInput(Exception):
    """Input the command line refuses: one line on stderr, status 2."""


def one_line(error: BaseException) -> str:
    """An error's text on one line (a KeyError's own text, without the quotes of its repr)."""
    text = error.args[0] if isinstance(error, KeyError) and error.args else error
    return " ".join(str(text).split())


def say(prog: str, kind: str, text: str) -> None:
    """One line on stderr; nothing if stderr is closed (print would then write to stdout)."""
    if sys.stderr is not None:
        with contextlib.suppress(OSError):
            print(f"{prog}: {kind}: {' '.join(text.split())}", file=sys.stderr, flush=True)


def place(T: float, kind: Optional[str], density: float) -> str:
    """A state of a sweep as messages name it."""
    return f"at T = {T!r} K, {kind} = {density!r} {UNITS[kind or 'p']}"
