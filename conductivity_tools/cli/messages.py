"""What the command line says on standard error, its refusal of bad input, and the package's
warnings it collects per state."""
import contextlib
import sys
import warnings
from collections.abc import Iterator
from typing import Any, Optional

from ..errors import ConductivityWarning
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


def at_state(where: str, text: str) -> str:
    """A state's warning as a run of many states says it: the state's place first ("" for one)."""
    return f"{where}: {text}" if where else text


def place(T: float, kind: Optional[str], density: float) -> str:
    """A state of a sweep as messages name it."""
    return f"at T = {T!r} K, {kind} = {density!r} {UNITS[kind or 'p']}"


@contextlib.contextmanager
def package_warnings(shown: set[tuple[Any, ...]]) -> Iterator[list[str]]:
    """Collects the texts of the package's warnings, every one (repeats too); the others are
    shown as Python's filters decide, each distinct one once per run (`shown`: the run's own
    record of those shown so far)."""
    found: list[str] = []
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always", ConductivityWarning)
        yield found
    for warning in caught:
        if issubclass(warning.category, ConductivityWarning):
            text = " ".join(str(warning.message).split())
            if text not in found:
                found.append(text)
        else:
            _show_once(warning, shown)


def _show_once(warning: warnings.WarningMessage, shown: set[tuple[Any, ...]]) -> None:
    # Entering catch_warnings resets the "once per place" memory of the filters, so without this
    # a library's warning would come back at every state.
    key = (warning.category, str(warning.message), warning.filename, warning.lineno)
    if key not in shown:
        shown.add(key)
        warnings.showwarning(warning.message, warning.category, warning.filename, warning.lineno,
                             warning.file, warning.line)
