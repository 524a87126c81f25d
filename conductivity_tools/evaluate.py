"""Many states at once: the machinery behind `Mixture.evaluate`.

The states are checked and broadcast as numpy broadcasts, taken in order of temperature so that
the model's Cv is set once per distinct temperature, and, where asked, cut into contiguous
ranges, a few per worker process; each worker rebuilds the mixture from its constants (a
`Mixture` pickles so). The workers import this module by name, so what they run lives at module level.
"""
import multiprocessing
import pickle
import sys
import threading
from concurrent.futures import ProcessPoolExecutor
from typing import Any, Callable, NamedTuple, Optional

from .mixture import EOS_CHOICES, FRACTION_TOLERANCE, Mixture

# Frames from the warning to the user's call: Mixture._warn_outside, `evaluate` here,
# Mixture.evaluate, the caller; a sweep then warns once per call site, as one state does.
_WARNING_STACKLEVEL = 4


class _How(NamedTuple):
    """How every state of a table is evaluated."""

    key: int
    """The module's phase key: 1 liquid, 2 gas."""
    phase: str
    """"gas" or "liquid"; with pressures, also the root taken."""
    by_pressure: bool
    """True: the states are pressures, Pa; False: molar densities, mol/m3."""
    eos: str
    """Equation of state for a density from a pressure."""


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

    def present(self) -> list[bool]:
        """For each component: present (a mole fraction above 0) in any state."""
        if self.rows is None:
            assert self.one is not None
            return [xi > 0.0 for xi in self.one]
        return (self.rows > 0.0).any(axis=0).tolist()

    def part(self, start: int, end: int) -> "_States":
        """The states start..end-1."""
        rows = None if self.rows is None else self.rows[start:end]
        return _States(self.T[start:end], self.given[start:end], self.one, rows)


def evaluate(mixture: Mixture, T: Any, x: Any, *, p: Any, rho: Any, phase: str, eos: str, workers: int) -> Any:
    """`Mixture.evaluate` (its docstring tells the arguments and units): thermal conductivity,
    W/(m K), over the broadcast states, bit for bit a loop over `Mixture.conductivity`."""
    np = _numpy()
    how = _how(mixture, p, rho, phase, eos)
    _check_workers(workers)
    shape, states = _broadcast(np, mixture, T, p if how.by_pressure else rho, x)
    if states.T.size == 0:
        return np.empty(shape)
    _check_states(np, states, how.by_pressure)
    mixture._warn_outside(float(states.T.min()), float(states.T.max()), phase, states.present(),
                          stacklevel=_WARNING_STACKLEVEL)
    workers = min(workers, states.T.size)
    if workers == 1:
        out = _evaluate_flat(mixture, states, how)
    else:
        out = _in_workers(np, mixture, states, how, workers)
    return out.reshape(shape)


# -- the arguments ----------------------------------------------------------------------------
def _numpy() -> Any:
    try:
        import numpy as np
    except ImportError as error:
        raise ImportError("Mixture.evaluate needs numpy: pip install numpy") from error
    return np


def _how(mixture: Mixture, p: Any, rho: Any, phase: str, eos: str) -> _How:
    """The phase key and the kind of state, checked: exactly one of p and rho, a known eos."""
    key = mixture._phase_key(phase)
    if (p is None) == (rho is None):
        raise TypeError("give exactly one of p (pressure, Pa) and rho (molar density, mol/m3).")
    by_pressure = p is not None
    if by_pressure and eos not in EOS_CHOICES:
        raise ValueError(f"eos must be one of {', '.join(map(repr, EOS_CHOICES))}, not {eos!r}.")
    return _How(key, phase, by_pressure, eos)


def _check_workers(workers: Any) -> None:
    if isinstance(workers, bool) or not isinstance(workers, int) or workers < 1:
        raise ValueError(f"workers must be a whole number of at least 1, not {workers!r}.")


def _broadcast(np: Any, mixture: Mixture, T: Any, given: Any, x: Any) -> tuple[tuple[int, ...], _States]:
    """The broadcast shape, and the states flattened to it with their mole fractions checked.

    T in K, given in Pa or mol/m3, x of shape (n,) or (..., n)."""
    temperatures = np.asarray(T, dtype=float)
    states = np.asarray(given, dtype=float)
    fractions = np.asarray(x, dtype=float)
    n = len(mixture._names)
    if fractions.ndim == 0 or fractions.shape[-1] != n:
        raise ValueError(f"x must end in an axis of {n} mole fractions (one per component: "
                         f"{', '.join(mixture._names)}); its shape is {fractions.shape}.")
    shape = np.broadcast_shapes(temperatures.shape, states.shape, fractions.shape[:-1])
    T_flat = np.broadcast_to(temperatures, shape).ravel()
    state_flat = np.broadcast_to(states, shape).ravel()
    if fractions.ndim == 1:
        mixture._checked_row(fractions.tolist())
        return shape, _States(T_flat, state_flat, fractions.tolist(), None)
    rows = np.broadcast_to(fractions, shape + (n,)).reshape(-1, n)
    _check_rows(np, mixture, rows)
    return shape, _States(T_flat, state_flat, None, rows)


def _check_rows(np: Any, mixture: Mixture, rows: Any) -> None:
    """The checks of `Mixture._checked_row` over an array of rows, at numpy speed; the first bad
    row is reported as `Mixture._checked_row` reports it."""
    if rows.size == 0:
        return
    good = np.isfinite(rows).all(axis=1) & (rows >= 0.0).all(axis=1)
    good &= np.abs(rows.sum(axis=1) - 1.0) <= FRACTION_TOLERANCE * 0.5
    bad = np.flatnonzero(~good)
    for index in bad.tolist():  # rows near the tolerance: decide by the exact plain sum
        mixture._checked_row(rows[index].tolist())


def _check_states(np: Any, states: _States, by_pressure: bool) -> None:
    """Every T a positive, finite temperature; every p positive and finite, or every rho finite
    and not negative."""
    T_flat, given = states.T, states.given
    if not (np.isfinite(T_flat).all() and (T_flat > 0.0).all()):
        raise ValueError("every T must be a positive, finite temperature in K.")
    if by_pressure and not (np.isfinite(given).all() and (given > 0.0).all()):
        raise ValueError("every p must be a positive, finite pressure in Pa.")
    if not by_pressure and not (np.isfinite(given).all() and (given >= 0.0).all()):
        raise ValueError("every rho must be a finite molar density, not negative, in mol/m3.")


# -- one process --------------------------------------------------------------------------------
def _evaluate_flat(mixture: Mixture, states: _States, how: _How) -> Any:
    """Thermal conductivity, W/(m K), of each of the flat states, in their order: a 1-d array.

    The states are taken one temperature at a time, under the mixture's lock, so that Cv is set
    once per distinct temperature."""
    import numpy as np

    out = np.empty(states.T.size)
    conductivity = mixture._model.conductivity
    with mixture._lock:
        for T, where in _temperature_groups(np, states.T):
            mixture._set_temperature(T)
            given = states.given[where].tolist()
            if states.rows is None:
                assert states.one is not None
                out[where] = _one_composition(mixture, conductivity, T, given, states.one, how)
            else:
                out[where] = _row_per_state(mixture, conductivity, T, given, states.rows[where].tolist(), how)
    return out


def _temperature_groups(np: Any, T_flat: Any) -> list[tuple[float, Any]]:
    """(T in K, the indices of the states at T) for each distinct temperature, in ascending
    order of T; the indices of one temperature keep their order (a stable sort)."""
    order = np.argsort(T_flat, kind="stable")
    T_sorted = T_flat[order]
    breaks = (np.flatnonzero(T_sorted[1:] != T_sorted[:-1]) + 1).tolist()
    starts, ends = [0] + breaks, breaks + [T_flat.size]
    return [(T, order[start:end]) for T, start, end in zip(T_sorted[starts].tolist(), starts, ends)]


def _one_composition(mixture: Mixture, conductivity: Callable[..., float], T: float, given: list[float],
                     x: list[float], how: _How) -> list[float]:
    """Thermal conductivities, W/(m K), at one temperature T (K) and one composition x, for the
    given pressures (Pa) or molar densities (mol/m3). The model holds the Cv of T."""
    if how.by_pressure:
        given = [mixture._density(T, x, p, None, how.phase, how.eos) for p in given]
    key = how.key
    return [conductivity(T, rho, x, key) for rho in given]


def _row_per_state(mixture: Mixture, conductivity: Callable[..., float], T: float, given: list[float],
                   rows: list[list[float]], how: _How) -> list[float]:
    """Thermal conductivities, W/(m K), at one temperature T (K), each state with its own row of
    mole fractions, for the given pressures (Pa) or molar densities (mol/m3). The model holds
    the Cv of T."""
    if how.by_pressure:
        given = [mixture._density(T, row, p, None, how.phase, how.eos) for p, row in zip(given, rows)]
    key = how.key
    return [conductivity(T, rho, row, key) for rho, row in zip(given, rows)]


# -- worker processes ---------------------------------------------------------------------------
# Contiguous ranges per worker process. Workers seldom run at one speed (a busy core, a shared
# one): with one range each the slowest decides the wall time, with several the faster ones
# take more of them. Each range costs one pickled task, a few hundred microseconds.
RANGES_PER_WORKER = 8


def _in_workers(np: Any, mixture: Mixture, states: _States, how: _How, workers: int) -> Any:
    """The flat states cut into contiguous ranges, RANGES_PER_WORKER per worker process (at
    most one per state), each evaluated by `_evaluate_flat` on the worker's own copy of the
    mixture, and joined in order."""
    _check_picklable(mixture)
    size = states.T.size
    ranges = min(size, workers * RANGES_PER_WORKER)
    bounds = [size * k // ranges for k in range(ranges + 1)]
    with ProcessPoolExecutor(max_workers=workers, mp_context=_process_context()) as pool:
        parts = [pool.submit(_evaluate_part, mixture, states.part(a, b), how)
                 for a, b in zip(bounds[:-1], bounds[1:])]
        return np.concatenate([part.result() for part in parts])


def _check_picklable(mixture: Mixture) -> None:
    try:
        pickle.dumps(mixture)
    except Exception as error:
        raise TypeError("workers > 1 sends the mixture's constants and Cp functions to worker processes, "
                        f"and they cannot be pickled ({error}); give Cp functions defined at module "
                        "level or objects, not lambdas or local functions.") from None


def _evaluate_part(mixture: Mixture, states: _States, how: _How) -> Any:
    """Runs in a worker process, on the worker's own copy of the mixture."""
    return _evaluate_flat(mixture, states, how)


def _process_context() -> Any:
    """Fork where it is safe and cheap (Linux, no other thread running), else spawn."""
    if sys.platform.startswith("linux") and threading.active_count() == 1:
        return multiprocessing.get_context("fork")
    return multiprocessing.get_context("spawn")
