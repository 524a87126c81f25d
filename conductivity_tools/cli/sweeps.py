"""The numbers of --T, --p and --rho: one, a comma list, ranges start:stop:step. Each option's
count is known from the bounds alone, so that a sweep too large is refused before any list of
values is built."""
import math
from typing import NamedTuple, Optional

from .. import units, words
from .limits import MAX_RANGE_VALUES, MAX_SHOWN_COUNT, RANGE_TOLERANCE, UNITS
from .messages import BadInput

_HOW = "give a number in {unit}, a comma list (300,310) or a range start:stop:step (300:400:10)."


class _Range(NamedTuple):
    start: float
    step: float
    steps: int  # the values are start + k step for k = 0 ... steps
    stop: float  # the last value is the stop itself when it falls on a step


def _number(text: str, option: str) -> float:
    try:
        return units.number(text)
    except ValueError:
        raise BadInput(f"argument {option}: invalid float value: {text!r}{words.number_hint(text)}; "
                       + _HOW.format(unit=UNITS[option.lstrip('-')])) from None


def _range(text: str, option: str) -> _Range:
    """start:stop:step, its number of steps from the bounds, refused when it holds no values, too
    many, or steps a double cannot take."""
    parts = text.split(":")
    if len(parts) != 3:
        raise BadInput(f"argument {option}: {text!r} is not a range start:stop:step, e.g. 300:400:10.")
    start, stop, step = (_number(part.strip(), option) for part in parts)
    if not all(math.isfinite(v) for v in (start, stop, step)) or step == 0.0 or (stop - start) / step < 0.0:
        raise BadInput(f"argument {option}: the range {text!r} holds no values: give finite numbers and a "
                       "non-zero step that leads from start to stop.")
    if not math.isfinite(stop - start):
        raise BadInput(f"argument {option}: the range {text!r} spans more than a double holds "
                       f"({stop - start!r}); give closer bounds.")
    steps = (stop - start) / step + RANGE_TOLERANCE  # inf for a step far below the span
    if not steps < MAX_RANGE_VALUES:
        held = (f"{math.floor(steps) + 1} values, more than" if steps < MAX_SHOWN_COUNT
                else f"about {steps:.3g} values, more than" if math.isfinite(steps) else "more values than")
        raise BadInput(f"argument {option}: the range {text!r} holds {held} {MAX_RANGE_VALUES}, the most one "
                       "range may hold; give a larger step.")
    if steps >= 1.0 and (start + step == start or stop - step == stop):
        raise BadInput(f"argument {option}: the step of {text!r} is below the resolution of a double at its "
                       "bounds, so its values would repeat; give a larger step.")
    return _Range(start, step, math.floor(steps), stop)


def _items(text: str, option: str) -> list[tuple[object, Optional[str]]]:
    """The option's comma-separated items: numbers and ranges in the unit written after each (a
    range's unit is its start's, stop's and step's), checked, not yet expanded or converted. One
    unit after the last item is every item's; else each item names its own, or none does (SI)."""
    written = [units.split_unit(item) for item in text.split(",")]
    given = [unit for _, unit in written if unit is not None]
    if given and written[-1][1] is not None and len(given) == 1:
        written = [(item, given[0]) for item, _ in written]
    elif given and len(given) != len(written):
        raise BadInput(f"argument {option}: {text!r} gives a unit after some items but not others; give one "
                       f"after the last item for all of them, or one after each.")
    for _, unit in written:
        if unit is not None:
            try:
                units.check_unit(option.lstrip("-"), unit)
            except units.UnitRefused as error:
                raise BadInput(f"argument {option}: {words.unit_refused(error)}.") from None
    return [(_range(item, option) if ":" in item else _number(item.strip(), option), unit) for item, unit in written]


def plain(text: Optional[str]) -> bool:
    """Whether an option's values are written without a unit (they are then SI)."""
    return text is not None and all(units.split_unit(item)[1] is None for item in text.split(","))


def count(text: Optional[str], option: str) -> int:
    """How many values the option gives (1 when it is not given: it then varies nothing)."""
    if text is None:
        return 1
    return sum(item.steps + 1 if isinstance(item, _Range) else 1 for item, _ in _items(text, option))


def values(text: Optional[str], option: str) -> Optional[list[float]]:
    """The numbers of an option in SI units, in order, or None when it is not given: each value
    (a range's, as the range makes it in its own unit) converted once."""
    if text is None:
        return None
    found: list[float] = []
    kind = option.lstrip("-")
    for item, unit in _items(text, option):
        if isinstance(item, _Range):
            expanded = [item.start + k * item.step for k in range(item.steps + 1)]
            if abs(expanded[-1] - item.stop) <= RANGE_TOLERANCE * abs(item.step):
                expanded[-1] = item.stop
            found.extend(units.to_si(kind, unit, value) for value in expanded)
        else:
            found.append(units.to_si(kind, unit, item))  # type: ignore[arg-type]
    return found
