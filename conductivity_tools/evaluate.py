"""Many states at once: the machinery behind `Mixture.evaluate`, on the mixture's public face.

The states are checked and broadcast as numpy broadcasts and computed by the compiled loop
(`table_loop`), chunk by chunk on views of the broadcast arrays, on as many threads as asked;
where asked and worth it, they are cut into contiguous ranges, a few per worker process, each
worker rebuilding the mixture from its constants (a `Mixture` pickles so).
"""
import multiprocessing
import os
import pickle
import signal
import warnings
from collections.abc import Mapping
from concurrent.futures import ProcessPoolExecutor
from concurrent.futures.process import BrokenProcessPool
from typing import Any, Callable, NamedTuple, Optional

from . import inputs, limits, routes, words
from .errors import RangeError, RefusedError
from .optional import need
from .progress import reporter
from .table_loop import Columns, CvSource, Cv_at, Loop, Said, no_columns
from .types import Basis, EquationOfState, GasRule, Phase, StateCompositions, States

# Frames from the warning to the user's call: `_announce`, `_evaluate` and `evaluate` here, Mixture.evaluate.
_WARNING_STACKLEVEL = 5
# Contiguous ranges per worker process: workers seldom run at one speed, and with several ranges
# each the faster ones take more. Each range costs one pickled task.
RANGES_PER_WORKER = 8
# Fewer states than these per worker are computed here: starting the workers (fresh interpreters)
# costs about 0.55 s, a state at a given density about 2-5 microseconds and one from a pressure
# about 60-150 (measured with five components on 4 workers: 5000 states from a pressure and
# 200000 at given densities were the first sizes the workers won).
STATES_PER_WORKER_AT_LEAST = {"rho": 50000, "p": 1000}
MOST_THREADS = 1024
# What a state that fails does to the table: fail it (naming the state), or give NaN there.
ERRORS = ("raise", "coerce")


class _How(NamedTuple):
    """How every state of a table is evaluated."""

    key: int
    phase: str
    by_pressure: bool
    eos: str
    low_pressure: bool
    threads: int = 1
    """Threads of each call of the compiled loop."""
    columns: bool = False
    """Whether the per-state facts of the table are kept for its columns."""
    coerce: bool = False
    """errors="coerce": a state that fails is NaN, and the table goes on."""
    accept_poor: bool = False
    """The numbers of refused states asked for."""


class _States(NamedTuple):
    """The broadcast states: views of the broadcast arrays, read in flat (C) index order."""

    T: Any
    """Temperatures, K: a float array of the broadcast shape (or 1-d)."""
    given: Any
    """Pressures, Pa, or molar densities, mol/m3: a float array of T's shape."""
    one: Optional[list[float]]
    """The one composition (mole fractions) of every state, or None when rows holds them."""
    rows: Any
    """Mole fractions, an array of T's shape and one more axis of n, or None."""
    T_given: Any
    """The temperatures as given, before broadcasting: the same distinct values as T."""
    failing: Any = None
    """With errors="coerce": a flat bool array of the states whose T or p is past the limits the
    companion takes (their T and p replaced by a state's that is not, so that the loop runs), or None."""
    offset: int = 0
    """The index in the table of the first of these states (a worker's range), as errors name states."""

    @property
    def size(self) -> int:
        return int(self.T.size)

    def chunk(self, start: int, end: int) -> tuple[Any, Any, Any]:
        """1-d T and given, and (end - start, n) rows or None, of the states start..end-1."""
        rows = None if self.rows is None else _flat_rows(self.rows, start, end)
        return _flat(self.T, start, end), _flat(self.given, start, end), rows

    def part(self, start: int, end: int) -> "_States":
        """States start..end-1 as flat arrays of their own."""
        T, given, rows = self.chunk(start, end)
        T = T.copy()
        failing = None if self.failing is None else self.failing[start:end].copy()
        return _States(T, given.copy(), self.one, None if rows is None else rows.copy(), T, failing,
                       self.offset + start)


def _flat(view: Any, start: int, end: int) -> Any:
    if view.ndim == 1:
        return view[start:end]
    if view.flags.c_contiguous:
        return view.reshape(-1)[start:end]
    return view.flat[start:end]  # a broadcast view: the chunk's values copied, never the whole table


def _flat_rows(view: Any, start: int, end: int) -> Any:
    n = view.shape[-1]
    if view.ndim == 2:
        return view[start:end]
    if view.flags.c_contiguous:
        return view.reshape(-1, n)[start:end]
    return view.flat[start * n:end * n].reshape(-1, n)


def evaluate(mixture: Any, T: States, x: Optional[StateCompositions], *, p: Optional[States],
             rho: Optional[States], phase: Phase, eos: EquationOfState, basis: Basis, gas_rule: GasRule,
             workers: int, threads: int = 1, progress: Any = None, columns: bool = False, accept_poor: bool = False,
             errors: str = "raise") -> Any:
    """`Mixture.evaluate` (its docstring tells the arguments and units): the conductivities, or
    with `columns` the table's `columns.Table`; T alone a pandas DataFrame of states (see
    `_frame_states`)."""
    keywords = dict(phase=phase, eos=eos, basis=basis, gas_rule=gas_rule, workers=workers, threads=threads,
                    progress=progress, columns=columns, accept_poor=accept_poor, errors=errors)
    if x is None:
        if not (_is_frame(T) and p is None and rho is None):
            raise TypeError("x is missing: give the fractions of the states, or one pandas DataFrame of states "
                            "(columns T, p or rho, and a column of fractions per component) alone.")
        T, x, given, by_pressure = _frame_states(mixture, T)
        try:
            return _evaluate(mixture, T, x, p=given if by_pressure else None, rho=None if by_pressure else given,
                             labels=T.index, **keywords)
        except ValueError as error:
            raise type(error)(_by_row_label(str(error), T.index)) from None
    return _evaluate(mixture, T, x, p=p, rho=rho, **keywords)


def _frame_states(mixture: Any, frame: Any) -> tuple[Any, Any, Any, bool]:
    """A pandas DataFrame of states, as `dask.evaluate_dataframe` reads one: its column "T" (K),
    its column "p" (Pa) or "rho" (mol/m3), and the columns that name components (any spelling
    the table takes), read by name; other columns are left alone. (T, the fraction columns, p or
    rho, whether by pressure.)"""
    labels = list(frame.columns)
    given = [label for label in ("p", "rho") if label in labels]
    if "T" not in labels or len(given) != 1:
        raise ValueError("a DataFrame of states holds a column 'T' (K) and one of 'p' (Pa) and 'rho' (mol/m3), "
                         f"beside a column of fractions per component; its columns are {labels}.")
    fractions = [label for label in labels if label not in ("T", "p", "rho") and _names_a_component(label, mixture)]
    if not fractions:
        raise ValueError(f"a DataFrame of states holds a column of fractions per component ({', '.join(mixture.names)}"
                         f"); its columns are {labels}.")
    return frame["T"], frame[fractions], frame[given[0]], given[0] == "p"


def _names_a_component(label: Any, mixture: Any) -> bool:
    try:
        inputs.component_position(label, mixture.names)
    except KeyError:
        return False
    return True


def _by_row_label(message: str, index: Any) -> str:
    """An error's text with the state (or row of x) it names named by the DataFrame's row label too."""
    import re

    found = re.search(r"\b(?:state|row) (\d+)(?: of x)?\b", message)
    if found is None or int(found.group(1)) >= len(index):
        return message
    return f"{message[:found.start()]}row {index[int(found.group(1))]!r} ({found.group(0)}){message[found.end():]}"


def _evaluate(mixture: Any, T: States, x: StateCompositions, *, p: Optional[States], rho: Optional[States],
              phase: Phase, eos: EquationOfState, basis: Basis, gas_rule: GasRule, workers: int, threads: int,
              progress: Any, columns: bool, accept_poor: bool, errors: str, labels: Any = None) -> Any:
    """`evaluate` of states given as arrays; `labels`: a DataFrame's row labels, by which the
    coerced note names its states too."""
    np = _numpy()
    how = _How(inputs.phase_key(phase), phase, inputs.one_of(p, rho), inputs.choice("eos", eos, inputs.EOS_CHOICES),
               inputs.choice("gas_rule", gas_rule, inputs.GAS_RULES) == "low-pressure", _threads(threads),
               inputs.flag("columns", columns), inputs.choice("errors", errors, ERRORS) == "coerce",
               inputs.flag("accept_poor", accept_poor))
    inputs.choice("basis", basis, inputs.BASIS_CHOICES)
    accept_poor = how.accept_poor
    workers = inputs.workers(workers)
    shape, states, outside = _broadcast(np, mixture, T, p if how.by_pressure else rho, x, basis, how.by_pressure,
                                        how.coerce)
    if states.size == 0:
        return _result(np, mixture, shape, states, how, np.empty(0), no_columns(np, 0)) if how.columns \
            else np.empty(shape)
    if outside is not None and outside[0] == states.size:  # no state is within the limits
        return _all_outside(np, mixture, shape, states, how, outside)
    T_low, T_high = float(states.T_given.min()), float(states.T_given.max())
    range_notes = [] if how.key == 1 else words.Cp_range_notes(mixture.names, mixture.Cp_range, T_low, T_high,
                                                                mixture.extrapolate_Cp)  # a liquid needs no Cp
    if workers > 1:
        _check_travels(mixture)
    at_least = STATES_PER_WORKER_AT_LEAST["p" if how.by_pressure else "rho"]
    workers = min(workers, os.cpu_count() or 1, max(1, states.size // at_least))
    Cv_low = Cv_at(mixture, T_low, how.key)
    report, close = reporter(progress, states.size)
    try:
        if workers == 1:
            out, said, facts = _evaluate_flat(mixture, states, how, report, {T_low: Cv_low})
        elif report is None:
            out, said, facts = _in_workers(np, mixture, states, how, workers)
        else:
            out, said, facts = _in_workers(np, mixture, states, how, workers, report)
    finally:
        close()
    if outside is not None:
        said = said._replace(failed={**(said.failed or {}), "range": outside})
    if not how.coerce:
        _refuse_infinite(np, out, states, how)
    refused = _refused(mixture, states, how, said, accept_poor)
    _announce(mixture, states, how, range_notes, said, refused)
    if said.failed:
        failed = said.failed if labels is None else {
            reason: (count, index, _by_row_label(text, labels)) for reason, (count, index, text) in said.failed.items()}
        words.announce(_WARNING_STACKLEVEL - 1, coerced=[words.coerced_note(failed, states.size)])
    if how.columns:
        return _result(np, mixture, shape, states, how, out, facts)
    return out.reshape(shape)


def _result(np: Any, mixture: Any, shape: tuple[int, ...], states: _States, how: _How, out: Any,
            facts: Columns) -> Any:
    """The table's columns (`columns.Table`) from the conductivities and the facts of its states."""
    from .columns import table

    T, _, rows = states.chunk(0, states.size)
    x = rows if rows is not None else np.asarray(states.one, dtype=float)
    return table(np, mixture, shape, T, x, out, facts, how.phase, how.by_pressure, how.eos)


def _threads(count: Any) -> int:
    found = inputs.whole_number(count)
    if found is None or not 1 <= found <= MOST_THREADS:
        raise ValueError(f"threads must be a whole number from 1 to {MOST_THREADS}, not {count!r}.")
    return found


# -- the arguments ----------------------------------------------------------------------------
def _numpy() -> Any:
    return need("numpy")


def _as_floats(np: Any, field: str, values: Any) -> Any:
    """A float array of real numbers: complex, masked, string and set inputs are refused."""
    if isinstance(values, (str, bytes, set, frozenset)) or isinstance(values, np.ma.MaskedArray):
        kind = "masked array" if isinstance(values, np.ma.MaskedArray) else type(values).__name__
        raise TypeError(f"{field} is a {kind}: give numbers, or an array of them (fill a masked array first).")
    if hasattr(values, "to_numpy"):  # pandas
        values = values.to_numpy()
    array = np.asarray(values)
    if array.dtype.kind == "c":
        raise TypeError(f"{field} holds complex numbers: give real ones.")
    if array.dtype.kind == "b":
        raise TypeError(f"{field} holds truth values (True, False): give numbers.")
    if array.dtype.kind not in "iuf":
        raise TypeError(f"{field} must hold numbers; its elements are of type {array.dtype}.")
    return array.astype(float, copy=False)


def _fractions_array(np: Any, mixture: Any, x: Any, basis: str) -> Any:
    names = mixture.names
    if _is_frame(x):  # a pandas DataFrame: the columns of the components, by position (a name may repeat)
        keys, values = list(x.columns), [x.iloc[:, k] for k in range(x.shape[1])]
    elif _by_component(x):  # a pandas Series labelled by component: one composition, read by name
        keys, values = list(x.index), x.tolist()
    elif isinstance(x, Mapping):
        keys, values = list(x.keys()), list(x.values())
    else:
        return _as_floats(np, "x", x)
    columns: list[Any] = [0.0] * len(names)
    for position, key, value in zip(inputs.mapping_positions(keys, names), keys, values):
        columns[position] = _as_floats(np, f"x[{key!r}]", value)
    return np.stack(np.broadcast_arrays(*[np.asarray(column, dtype=float) for column in columns]), axis=-1)


def _is_frame(x: Any) -> bool:
    return hasattr(x, "columns") and hasattr(x, "to_numpy") and hasattr(x, "iloc")


def _by_component(x: Any) -> bool:
    """A pandas Series whose labels are all str: component names (as `inputs.composition_values` reads it)."""
    return (not _is_frame(x) and hasattr(x, "index") and hasattr(x, "to_dict") and hasattr(x, "iloc")
            and all(isinstance(label, str) for label in x.index))


def _labelled(field: str, values: Any) -> list[tuple[str, Any]]:
    """(field, index) of a pandas object labelling states - a Series or DataFrame of states, each
    Series of a mapping's columns - but not of a Series labelled by component."""
    if isinstance(values, Mapping):
        return [pair for key, column in values.items() for pair in _labelled(f"x[{key!r}]", column)]
    if field == "x" and _by_component(values):
        return []
    if hasattr(values, "index") and hasattr(values, "to_numpy") and hasattr(values, "iloc"):
        return [(field, values.index)]
    return []


def _check_indexes(T: Any, given: Any, given_field: str, x: Any) -> None:
    """pandas objects among T, p or rho and x label the same states: numpy pairs them by position,
    so two indexes that differ would pair states that pandas would not."""
    labelled = _labelled("T", T) + _labelled(given_field, given) + _labelled("x", x)
    for field, index in labelled[1:]:
        first_field, first = labelled[0]
        if not (len(index) == len(first) and bool(index.equals(first))):
            raise ValueError(f"{first_field} and {field} are pandas objects with different indexes: they are paired "
                             "by position, not by label; align them first (e.g. "
                             f"{field.split('[')[0]}.reindex({first_field}.index)) or give one index to both.")


def _broadcast(np: Any, mixture: Any, T: Any, given: Any, x: Any, basis: str, by_pressure: bool,
               coerce: bool = False) -> tuple[tuple[int, ...], _States, Optional[tuple[int, int, str]]]:
    """The broadcast shape, and views of the states broadcast to it, checked before broadcasting
    (every value given is some state's) with their mole fractions; with `coerce`, the states past
    the limits the companion takes (see `_within_limits`), or None."""
    _check_indexes(T, given, "p" if by_pressure else "rho", x)
    given_field = "p" if by_pressure else "rho"
    # pint quantities in SI, as the one-state calls take them (numpy would strip their units)
    temperatures = _as_floats(np, "T", inputs._in_si("T", T))
    states = _as_floats(np, given_field, inputs._in_si(given_field, given))
    fractions = _fractions_array(np, mixture, x, basis)
    names = mixture.names
    n = len(names)
    if fractions.ndim == 0 or fractions.shape[-1] != n:
        raise ValueError(f"x must end in an axis of {n} {inputs.fraction_word(basis)} (one per component: "
                         f"{', '.join(names)}); its shape is {fractions.shape}.")
    shape = np.broadcast_shapes(temperatures.shape, states.shape, fractions.shape[:-1])
    T_view = np.broadcast_to(temperatures, shape)
    state_view = np.broadcast_to(states, shape)
    if fractions.ndim == 1:
        one, rows = mixture.mole_fractions(fractions.tolist(), basis), None
    else:
        checked = fractions.reshape(-1, n)
        if T_view.size:  # an empty table checks no row, as it has none
            checked = _checked_rows(np, mixture, checked, basis)
        one, rows = None, np.broadcast_to(checked.reshape(fractions.shape), shape + (n,))
    outside = failing = None
    if T_view.size and _check_states(np, temperatures, states, by_pressure, coerce):
        T_view, state_view, failing, outside = _within_limits(np, T_view, state_view, by_pressure)
        temperatures = T_view
    return shape, _States(T_view, state_view, one, rows, temperatures, failing), outside


def _within_limits(np: Any, T: Any, given: Any, by_pressure: bool) -> tuple[Any, Any, Any, tuple[int, int, str]]:
    """With errors="coerce", the states past the limits the companion takes: flat copies of T
    and p (or rho) with theirs replaced by the first state's within them, the flat mask of them,
    and (how many, the first, its error's text)."""
    T, given = np.array(T, dtype=float).reshape(-1), np.array(given, dtype=float).reshape(-1)
    T_past = (T < limits.LOWEST_TEMPERATURE) | (T > limits.HIGHEST_TEMPERATURE)
    past = T_past | (given > limits.HIGHEST_PRESSURE) if by_pressure else T_past
    k = int(np.flatnonzero(past)[0])
    text = (inputs.temperature_limits(f"T = {float(T[k])!r} K (of T) is") if T_past[k]
            else inputs.pressure_limit(f"p = {float(given[k])!r} Pa (of p) is"))
    within = np.flatnonzero(~past)
    if within.size:
        T[past], given[past] = T[within[0]], given[within[0]]
    return T, given, past, (int(np.count_nonzero(past)), k, f"state {k}: {text}")


def _all_outside(np: Any, mixture: Any, shape: tuple[int, ...], states: _States, how: _How,
                 outside: tuple[int, int, str]) -> Any:
    """errors="coerce" where no state is within the limits the companion takes: NaN everywhere."""
    from .table_loop import REASON_CODE

    words.announce(_WARNING_STACKLEVEL, coerced=[words.coerced_note({"range": outside}, states.size)])
    out = np.full(states.size, np.nan)
    if not how.columns:
        return out.reshape(shape)
    facts = no_columns(np, states.size)
    facts.rho[:] = np.nan
    facts.reason[:] = REASON_CODE["range"]
    return _result(np, mixture, shape, states, how, out, facts)


def _checked_rows(np: Any, mixture: Any, rows: Any, basis: str) -> Any:
    """The checks of one composition over an array of rows, at numpy speed (the first bad row is
    reported as one composition is); mass fractions converted to mole fractions row by row."""
    if rows.size == 0:
        return rows
    good = np.isfinite(rows).all(axis=1) & (rows >= 0.0).all(axis=1)
    good &= np.abs(rows.sum(axis=1) - 1.0) <= inputs.FRACTION_TOLERANCE * 0.5
    for index in np.flatnonzero(~good).tolist():  # rows near the tolerance: decide by the exact plain sum
        try:
            inputs.fractions(rows[index].tolist(), mixture.names, basis)
        except ValueError as error:
            raise type(error)(f"row {index} of x: {error}") from None
    if basis == "mass":  # inputs.mole_fractions_of_mass over the rows: the same operations, in its order
        moles = rows / np.asarray(mixture.M)
        total = np.zeros(len(rows))
        for column in moles.T:
            total += column
        return moles / total[:, None]
    return rows


def _check_states(np: Any, T_flat: Any, given: Any, by_pressure: bool, coerce: bool = False) -> bool:
    """Every T positive and finite, every p too (every rho finite and not negative); a T or p
    past the limits the companion takes is its RangeError, or with `coerce` True is returned."""
    if not (np.isfinite(T_flat).all() and (T_flat > 0.0).all()):
        raise ValueError("every T must be a positive, finite temperature in K.")
    if by_pressure and not (np.isfinite(given).all() and (given > 0.0).all()):
        raise ValueError("every p must be a positive, finite pressure in Pa.")
    if not by_pressure and not (np.isfinite(given).all() and (given >= 0.0).all()):
        raise ValueError("every rho must be a finite molar density, not negative, in mol/m3.")
    outside = (T_flat < limits.LOWEST_TEMPERATURE) | (T_flat > limits.HIGHEST_TEMPERATURE)
    past = by_pressure and bool((given > limits.HIGHEST_PRESSURE).any())
    if coerce:
        return bool(outside.any()) or past
    if outside.any():
        raise RangeError(inputs.temperature_limits(f"T = {float(T_flat[outside].flat[0])!r} K (of T) is"))
    if past:
        raise RangeError(inputs.pressure_limit(f"p = {float(given[given > limits.HIGHEST_PRESSURE].flat[0])!r} Pa "
                                               "(of p) is"))
    return False


def _refuse_infinite(np: Any, out: Any, states: _States, how: _How) -> None:
    """A table with a state at which the rule has no finite value fails, naming the first."""
    infinite = np.isinf(out)
    if infinite.any():
        k = int(np.flatnonzero(infinite)[0])
        T, given, _ = states.chunk(k, k + 1)
        where = f"p = {float(given[0])!r} Pa" if how.by_pressure else f"rho = {float(given[0])!r} mol/m3"
        raise inputs.no_finite_value("the liquid rule" if how.key == 1 else "the gas rule",
                                     f"state {k} (T = {float(T[0])!r} K, {where})")


def _refused(mixture: Any, states: _States, how: _How, said: Said, accept_poor: bool) -> list[str]:
    """A table with a state the map refuses fails, naming the first and the count, as a state
    fails; with `accept_poor` its scope note instead."""
    count = said.counts.get("refused")
    if not count:
        return []
    first = said.first["refused"]
    facts, T, x = first.facts(), first.T, list(first.x)
    phase = "liquid" if how.key == 1 else "gas"
    where = (f"T = {T!r} K, {'p' if how.by_pressure else 'rho'} = {first.given!r} "
             f"{'Pa' if how.by_pressure else 'mol/m3'}")
    if not accept_poor:
        raise RefusedError(words.refused_in_table(count, states.size, where,
                                                  words.refused(facts, T, phase, mixture.names, mixture.cas, x),
                                                  False))
    return [words.refused_in_table(count, states.size, where,
                                   words.refusal_figures(facts, T, phase, mixture.names, mixture.cas, x), True)]


# -- one process --------------------------------------------------------------------------------
def _evaluate_flat(mixture: Any, states: _States, how: _How, progress: Optional[Callable[[int], None]] = None,
                   Cv_of: Optional[dict[float, list[float]]] = None) -> tuple[Any, Said, Optional[Columns]]:
    """Thermal conductivity, W/(m K), of each of the states, in flat index order, through the
    compiled loop (Cv_of: Cv already computed at some temperatures); what the states' calls
    say, for the table's warnings; and with `how.columns` the facts of each state."""
    import numpy as np

    out = np.empty(states.size)
    loop = Loop(np, mixture, how, CvSource(np, mixture, states.T_given, Cv_of, how.key), how.threads)
    if how.columns:
        loop.columns = no_columns(np, states.size)
    return out, loop.run(states, out, progress), loop.columns


# -- the words owed -----------------------------------------------------------------------------
def _announce(mixture: Any, states: _States, how: _How, range_notes: list[str], said: Said,
              refused: list[str]) -> None:
    """Each kind of warning once for the table, with the number of states it concerns."""
    size = states.size
    count = said.counts.get("metastable")
    counted = [words.phase_count(count, size, said.phase_first)] if count else []
    taken = routes.taken(how.by_pressure, how.eos)
    with_pressure = how.by_pressure and taken.pressure_limit is not None  # the pressure reaches the facts
    route = taken.map_key
    record = words.Record(mixture.names, mixture.cas, mixture.Tc, mixture.Tb, mixture.Vc)

    def place_of(first: Any) -> words.Place:
        return words.Place(first.T, first.given if with_pressure else None, first.rho, first.x, how.key, route)

    found = words.table_notes(said, size, record, place_of)
    words.announce(_WARNING_STACKLEVEL, counted, range_notes + found.range, found.scope + refused, table=True)


# -- worker processes ---------------------------------------------------------------------------
def _in_workers(np: Any, mixture: Any, states: _States, how: _How, workers: int,
                progress: Optional[Callable[[int], None]] = None) -> tuple[Any, Said, Optional[Columns]]:
    """The flat states cut into contiguous ranges, RANGES_PER_WORKER per worker process, each
    evaluated on the worker's own copy of the mixture, and joined in order (`progress(done)`
    after each range). An interrupt (or any error) cancels what is queued and ends the workers
    at once."""
    size = states.size
    ranges = min(size, workers * RANGES_PER_WORKER)
    bounds = [size * k // ranges for k in range(ranges + 1)]
    out = np.empty(size)
    facts = no_columns(np, size) if how.columns else None
    said = None
    pool = ProcessPoolExecutor(max_workers=workers, mp_context=multiprocessing.get_context("spawn"),
                               initializer=_ignore_interrupts)
    try:
        parts = [pool.submit(_evaluate_part, mixture, states.part(a, b), how) for a, b in zip(bounds[:-1], bounds[1:])]
        for part, start, end in zip(parts, bounds[:-1], bounds[1:]):
            out[start:end], part_said, part_facts = part.result()
            if facts is not None:
                for whole, piece in zip(facts, part_facts):
                    whole[start:end] = piece
            said = part_said if said is None else said.joined(part_said, start)
            if progress is not None:
                progress(end)
    except BrokenProcessPool:
        _stop(pool)
        raise RuntimeError("a worker process ended while starting or computing; with workers > 1 a script needs the "
                           "`if __name__ == \"__main__\":` guard, and its Cp functions must be importable by a fresh "
                           "interpreter (defined in a module, not in the script or session)") from None
    except BaseException:
        _stop(pool)
        raise
    pool.shutdown(wait=True)
    return out, said, facts


def _stop(pool: ProcessPoolExecutor) -> None:
    """Cancels the queued ranges and ends the worker processes now, waiting for them to exit."""
    processes = list(getattr(pool, "_processes", {}).values())
    call_queue = getattr(pool, "_call_queue", None)
    if call_queue is not None:
        # Its feeder thread may be blocked writing a range into the pipe of workers about to end;
        # joining it (as the pool's manager does, and the interpreter at exit) would never return.
        call_queue.cancel_join_thread()
    pool.shutdown(wait=False, cancel_futures=True)
    for process in processes:
        if process.is_alive():
            process.terminate()
    for process in processes:
        process.join(timeout=5)


def _ignore_interrupts() -> None:
    signal.signal(signal.SIGINT, signal.SIG_IGN)  # Ctrl-C is the parent's to handle


def _check_travels(mixture: Any) -> None:
    """The mixture and its Cp functions pickle, and a fresh interpreter can import their classes."""
    try:
        pickle.dumps(mixture)
    except Exception as error:
        raise TypeError("workers > 1 sends the mixture's constants and Cp functions to worker processes, and they "
                        f"cannot be pickled ({error}); give Cp functions defined at module level or objects, not "
                        "lambdas or local functions.") from None
    import sys

    main = sys.modules.get("__main__")
    from_main = [type(mixture)] + [type(f) for f in mixture.Cp_functions]
    if any(cls.__module__ == "__main__" for cls in from_main) and not getattr(main, "__file__", None):
        raise TypeError("workers > 1 starts fresh interpreters, which cannot import a class defined in an interactive "
                        "session (the mixture's class or a Cp class here); define it in a module, or use workers=1.")


def _evaluate_part(mixture: Any, states: _States, how: _How) -> tuple[Any, Said, Optional[Columns]]:
    """Runs in a worker process, on the worker's own copy of the mixture."""
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # the parent says what the table owes
        return _evaluate_flat(mixture, states, how)
