"""Many states at once: the machinery behind `Mixture.evaluate`, on the mixture's public face.

The states are checked and broadcast as numpy broadcasts, computed state by state with the
primitives of `Mixture.conductivity` (its density, its Cv, its rules) on a model object of the
table's own, and, where asked and worth it, cut into contiguous ranges, a few per worker process;
each worker rebuilds the mixture from its constants (a `Mixture` pickles so).
"""
import multiprocessing
import os
import pickle
import signal
import warnings
from collections.abc import Mapping
from concurrent.futures import ProcessPoolExecutor
from concurrent.futures.process import BrokenProcessPool
from typing import Any, NamedTuple, Optional

from . import inputs, scope
from .constants import R
from .errors import PhaseWarning, RangeWarning, ScopeWarning
from .rules import FIELDS, Rules, correlation
from .types import Basis, Conductivities, EquationOfState, GasRule, Phase, StateCompositions, States

# Frames from the warning to the user's call: `_announce`, `evaluate` here, Mixture.evaluate.
_WARNING_STACKLEVEL = 4
# Contiguous ranges per worker process: workers seldom run at one speed, and with several ranges
# each the faster ones take more. Each range costs one pickled task.
RANGES_PER_WORKER = 8
# Fewer states than these per worker are computed here: starting the workers (fresh interpreters)
# costs about 0.55 s, a state at a given density about 2-5 microseconds and one from a pressure
# about 60-150 (measured with five components on 4 workers: 5000 states from a pressure and
# 200000 at given densities were the first sizes the workers won).
STATES_PER_WORKER_AT_LEAST = {"rho": 50000, "p": 1000}


class _How(NamedTuple):
    """How every state of a table is evaluated."""

    key: int
    phase: str
    by_pressure: bool
    eos: str
    low_pressure: bool


class _States(NamedTuple):
    """The broadcast states, flat, in index order."""

    T: Any
    """Temperatures, K: a 1-d float array."""
    given: Any
    """Pressures, Pa, or molar densities, mol/m3: a 1-d float array as long as T."""
    one: Optional[list[float]]
    """The one composition (mole fractions) of every state, or None when rows holds them."""
    rows: Any
    """One row of mole fractions per state (a (len(T), n) array), or None."""

    def part(self, start: int, end: int) -> "_States":
        rows = None if self.rows is None else self.rows[start:end]
        return _States(self.T[start:end], self.given[start:end], self.one, rows)


def evaluate(mixture: Any, T: States, x: StateCompositions, *, p: Optional[States], rho: Optional[States],
             phase: Phase, eos: EquationOfState, basis: Basis, gas_rule: GasRule, workers: int) -> Conductivities:
    """`Mixture.evaluate` (its docstring tells the arguments and units)."""
    np = _numpy()
    how = _How(inputs.phase_key(phase), phase, inputs.one_of(p, rho), inputs.choice("eos", eos, inputs.EOS_CHOICES),
               inputs.choice("gas_rule", gas_rule, inputs.GAS_RULES) == "low-pressure")
    inputs.choice("basis", basis, inputs.BASIS_CHOICES)
    workers = inputs.workers(workers)
    shape, states = _broadcast(np, mixture, T, p if how.by_pressure else rho, x, basis)
    if states.T.size == 0:
        return np.empty(shape)
    _check_states(np, states, how.by_pressure)
    range_notes = inputs.Cp_range_notes(mixture.names, mixture.Cp_range, float(states.T.min()),
                                        float(states.T.max()), mixture.extrapolate_Cp)
    if workers > 1:
        _check_travels(mixture)
    at_least = STATES_PER_WORKER_AT_LEAST["p" if how.by_pressure else "rho"]
    workers = min(workers, os.cpu_count() or 1, max(1, states.T.size // at_least))
    Cv_of = {float(states.T.min()): _Cv(mixture, float(states.T.min()))}
    if workers == 1:
        out, phase_notes = _evaluate_flat(mixture, states, how, Cv_of)
    else:
        out, phase_notes = _in_workers(np, mixture, states, how, workers)
    _announce(np, mixture, states, how, Cv_of[float(states.T.min())], range_notes, phase_notes)
    return out.reshape(shape)


# -- the arguments ----------------------------------------------------------------------------
def _numpy() -> Any:
    try:
        import numpy as np
    except ImportError as error:
        raise ImportError("Mixture.evaluate needs numpy: pip install numpy") from error
    return np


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
    if array.dtype.kind not in "biuf":
        raise TypeError(f"{field} must hold numbers; its elements are of type {array.dtype}.")
    return array.astype(float, copy=False)


def _fractions_array(np: Any, mixture: Any, x: Any, basis: str) -> Any:
    names = mixture.names
    if hasattr(x, "columns") and hasattr(x, "to_numpy"):  # a pandas DataFrame: the columns of the components
        x = {column: x[column] for column in x.columns}
    if isinstance(x, Mapping):
        columns: list[Any] = [0.0] * len(names)
        for key, value in x.items():
            columns[inputs.component_position(key, names)] = _as_floats(np, f"x[{key!r}]", value)
        return np.stack(np.broadcast_arrays(*[np.asarray(column, dtype=float) for column in columns]), axis=-1)
    return _as_floats(np, "x", x)


def _broadcast(np: Any, mixture: Any, T: Any, given: Any, x: Any, basis: str) -> tuple[tuple[int, ...], _States]:
    """The broadcast shape, and the states flattened to it with their mole fractions checked."""
    temperatures = _as_floats(np, "T", T)
    states = _as_floats(np, "p" if given is not None else "rho", given)
    fractions = _fractions_array(np, mixture, x, basis)
    names = mixture.names
    n = len(names)
    if fractions.ndim == 0 or fractions.shape[-1] != n:
        raise ValueError(f"x must end in an axis of {n} {inputs.fraction_word(basis)} (one per component: "
                         f"{', '.join(names)}); its shape is {fractions.shape}.")
    shape = np.broadcast_shapes(temperatures.shape, states.shape, fractions.shape[:-1])
    T_flat = np.broadcast_to(temperatures, shape).ravel()
    state_flat = np.broadcast_to(states, shape).ravel()
    if fractions.ndim == 1:
        return shape, _States(T_flat, state_flat, mixture.mole_fractions(fractions.tolist(), basis), None)
    rows = np.broadcast_to(fractions, shape + (n,)).reshape(-1, n)
    return shape, _States(T_flat, state_flat, None, _checked_rows(np, mixture, rows, basis))


def _checked_rows(np: Any, mixture: Any, rows: Any, basis: str) -> Any:
    """The checks of one composition over an array of rows, at numpy speed (the first bad row is
    reported as one composition is); mass fractions converted to mole fractions row by row."""
    if rows.size == 0:
        return rows
    good = np.isfinite(rows).all(axis=1) & (rows >= 0.0).all(axis=1)
    good &= np.abs(rows.sum(axis=1) - 1.0) <= inputs.FRACTION_TOLERANCE * 0.5
    for index in np.flatnonzero(~good).tolist():  # rows near the tolerance: decide by the exact plain sum
        inputs.fractions(rows[index].tolist(), mixture.names, basis)
    if basis == "mass":
        return np.array([inputs.mole_fractions_of_mass(row, mixture.M) for row in rows.tolist()])
    return rows


def _check_states(np: Any, states: _States, by_pressure: bool) -> None:
    T_flat, given = states.T, states.given
    if not (np.isfinite(T_flat).all() and (T_flat > 0.0).all()):
        raise ValueError("every T must be a positive, finite temperature in K.")
    if by_pressure and not (np.isfinite(given).all() and (given > 0.0).all()):
        raise ValueError("every p must be a positive, finite pressure in Pa.")
    if not by_pressure and not (np.isfinite(given).all() and (given >= 0.0).all()):
        raise ValueError("every rho must be a finite molar density, not negative, in mol/m3.")


# -- one process --------------------------------------------------------------------------------
def _Cv(mixture: Any, T: float) -> list[float]:
    Cp = mixture.Cp(T)
    inputs.checked_Cp(mixture.names, T, Cp)
    return [value - R for value in Cp]


def _evaluate_flat(mixture: Any, states: _States, how: _How,
                   Cv_of: Optional[dict[float, list[float]]] = None) -> tuple[Any, dict[str, Any]]:
    """Thermal conductivity, W/(m K), of each of the flat states, in their order, on a model
    object of this table's own; and the phase notes (first note, count, density)."""
    import numpy as np

    rules = Rules(mixture.names, {field: getattr(mixture, field) for field in FIELDS})
    out = np.empty(states.T.size)
    rho_out = np.empty(states.T.size) if how.by_pressure else states.given
    notes: dict[str, Any] = {"first": None, "count": 0}
    order = np.argsort(states.T, kind="stable")
    T_sorted = states.T[order]
    breaks = (np.flatnonzero(T_sorted[1:] != T_sorted[:-1]) + 1).tolist()
    plain = len(mixture.names) <= 2 and not how.low_pressure  # the module's own rule, all components
    model = rules.model
    for start, end in zip([0] + breaks, breaks + [states.T.size]):
        T = float(T_sorted[start])
        Cv = Cv_of[T] if Cv_of and T in Cv_of else _Cv(mixture, T)
        model.set_Cv(Cv)  # this table's own object: nobody else writes its Cv
        where = order[start:end]
        for index, given in zip(where.tolist(), states.given[where].tolist()):
            x = states.one if states.rows is None else states.rows[index].tolist()
            rho = given
            if how.by_pressure:
                try:
                    found = mixture.density(T, x, p=given, phase=how.phase, eos=how.eos)
                except ValueError as error:
                    raise type(error)(f"state {index} (T = {T!r} K, p = {given!r} Pa): {error}") from None
                rho = rho_out[index] = found.rho
                if found.notes:
                    notes["count"] += 1
                    notes["first"] = notes["first"] or found.notes[0]
            if plain or correlation(how.key, rho, T, how.low_pressure) == "dense gas":
                out[index] = model.conductivity(T, rho, x, how.key)
                continue
            try:
                out[index] = rules.value(T, rho, x, how.key, Cv, how.low_pressure)
            except ValueError as error:
                raise ValueError(f"state {index}: {error}") from None
            model.set_Cv(Cv)
    notes["rho"] = rho_out
    return out, notes


# -- the words owed -----------------------------------------------------------------------------
def _announce(np: Any, mixture: Any, states: _States, how: _How, Cv: list[float], range_notes: list[str],
              phase_notes: dict[str, Any]) -> None:
    """Each kind of warning once for the table, with the number of states it concerns."""
    size = states.T.size
    if phase_notes["count"]:
        note = phase_notes["first"]
        warnings.warn(f"{phase_notes['count']} of {size} states: {note[0].upper() + note[1:]} (the first of them).",
                      PhaseWarning, stacklevel=_WARNING_STACKLEVEL)
    rho = phase_notes["rho"]
    rows = states.rows if states.rows is not None else np.asarray(states.one)[None, :]
    present = (rows > 0.0).any(axis=0)
    union = [float(flag) / float(present.sum()) for flag in present.tolist()]
    dense = any(correlation(how.key, r, t, how.low_pressure) == "dense gas"
                for r, t in ((float(rho.max()), float(states.T.max())), (float(rho.min()), float(states.T.min()))))
    names, cas = mixture.names, mixture.cas
    pressure = float(states.given.max()) if how.by_pressure and how.eos == "peng-robinson" else None
    found = scope.Notes([], [])
    for T in sorted({float(states.T.min()), float(states.T.max())}):
        more = scope.notes(T, 0.0, union, names, cas, mixture.Tc, mixture.Vc, mixture.Tb, Cv,
                           "liquid" if how.key == 1 else "gas", "dense gas" if dense else "dilute gas", pressure)
        found.scope.extend(n for n in more.scope if n not in found.scope)
        found.range.extend(n for n in more.range if n not in found.range)
    if how.key == 2:
        near = _near_critical(np, mixture, states, rho)
        if near:
            figure = scope.figure("near-critical", cas, names, union)
            found.scope.append(f"{near} of {size} states are near the critical point, where the method has no critical "
                               "enhancement" + (f": {figure.text()}" if figure else ""))
    for note in range_notes + found.range:
        warnings.warn(note[0].upper() + note[1:] + ".", RangeWarning, stacklevel=_WARNING_STACKLEVEL)
    for note in found.scope:
        warnings.warn(note[0].upper() + note[1:] + ".", ScopeWarning, stacklevel=_WARNING_STACKLEVEL)


def _near_critical(np: Any, mixture: Any, states: _States, rho: Any) -> int:
    rows = states.rows if states.rows is not None else np.asarray(states.one)[None, :]
    Tc_mix = rows @ np.asarray(mixture.Tc)
    Vc_mix = rows @ np.asarray(mixture.Vc)
    reduced_T = states.T / Tc_mix
    reduced_rho = rho * Vc_mix
    low_T, high_T = scope.NEAR_CRITICAL_T
    low_rho, high_rho = scope.NEAR_CRITICAL_RHO
    inside = (reduced_T >= low_T) & (reduced_T <= high_T) & (reduced_rho >= low_rho) & (reduced_rho <= high_rho)
    return int(inside.sum())


# -- worker processes ---------------------------------------------------------------------------
def _in_workers(np: Any, mixture: Any, states: _States, how: _How, workers: int) -> tuple[Any, dict[str, Any]]:
    """The flat states cut into contiguous ranges, RANGES_PER_WORKER per worker process, each
    evaluated on the worker's own copy of the mixture, and joined in order. An interrupt (or any
    error) cancels what is queued and ends the workers at once."""
    size = states.T.size
    ranges = min(size, workers * RANGES_PER_WORKER)
    bounds = [size * k // ranges for k in range(ranges + 1)]
    pool = ProcessPoolExecutor(max_workers=workers, mp_context=multiprocessing.get_context("spawn"),
                               initializer=_ignore_interrupts)
    try:
        parts = [pool.submit(_evaluate_part, mixture, states.part(a, b), how) for a, b in zip(bounds[:-1], bounds[1:])]
        results = [part.result() for part in parts]
    except BrokenProcessPool:
        _stop(pool)
        raise RuntimeError("a worker process ended while starting or computing; with workers > 1 a script needs the "
                           "`if __name__ == \"__main__\":` guard, and its Cp functions must be importable by a fresh "
                           "interpreter (defined in a module, not in the script or session)") from None
    except BaseException:
        _stop(pool)
        raise
    pool.shutdown(wait=True)
    out = np.concatenate([values for values, _ in results])
    rho = np.concatenate([notes["rho"] for _, notes in results])
    counted = [notes for _, notes in results if notes["count"]]
    return out, {"count": sum(notes["count"] for notes in counted),
                 "first": counted[0]["first"] if counted else None, "rho": rho}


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


def _evaluate_part(mixture: Any, states: _States, how: _How) -> tuple[Any, dict[str, Any]]:
    """Runs in a worker process, on the worker's own copy of the mixture."""
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # the parent says what the table owes
        return _evaluate_flat(mixture, states, how)
